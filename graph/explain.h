// explain.h - words beside the picture: the text of the key wait about to begin.
//
// A program that says what it shows hands the layer one text before each ReadKey. The layer keeps
// it for that wait's stage, gives it to the window or the page to show beside the picture (the
// backend's explain()), and with CSZUMRA_EXPLAIN=1 writes it on standard output, one line,
// when the wait begins. It is no drawing: it is not traced and changes no picture, so the trace
// and the snapshots are the same with or without it. It needs no surface open.
#pragma once

// The text of the next ReadKey's wait: one line, UTF-8, without a line end. A later call before
// that ReadKey replaces it; the wait uses it up, so a wait with no call has no text.
void ExplainWait(const char* Text);
