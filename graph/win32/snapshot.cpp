// snapshot.cpp - the snapshot folder, the numbered file names, and the surface as a palette PNG
// written by the Windows Imaging Component.
//
// The PNG is 8-bit indexed with the 16-colour palette, written from the bitmap's rows in strips,
// so no copy of a large surface is made. The file appears whole or not at all (written aside,
// then moved over the target). It does not read PNGs.
#include "snapshot.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>

#include "core/palette.h"
#include "core/settings.h"
#include "win32/text.h"

namespace graph {
namespace {

bool is_folder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string folder_failure(const std::string& dir, const std::string& reason) {
  return "cszumra: cannot use the snapshot folder " + quoted(dir) + ": " + reason;
}

// Creates path as a folder unless it is one already. On failure: the reason, else empty.
std::string make_folder(const std::string& path) {
  const std::wstring wide = widen(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return "";
  const DWORD error = GetLastError();
  if (is_folder(wide)) return "";  // there already (or made by someone else meanwhile)
  if (error == ERROR_ALREADY_EXISTS) return quoted(path) + " is not a folder";
  return system_message(error);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A COM object released when it goes out of scope.
template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

std::string hresult_text(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return system_message(static_cast<DWORD>(hr)) + " (" + code + ")";
}

// Encodes bitmap as a PNG into the file at path. On failure: the reason, else empty.
std::string encode_png(const Bitmap& bitmap, const std::wstring& path) {
  Com<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory.p));
  if (FAILED(hr)) return "the imaging component: " + hresult_text(hr);
  Com<IWICStream> stream;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IWICPalette> palette;
  WICColor colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = kPalette[i];  // both 0xAARRGGBB
  WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
  if (FAILED(hr = factory->CreateStream(&stream.p)) ||
      FAILED(hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
      FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p)) ||
      FAILED(hr = encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(hr = encoder->CreateNewFrame(&frame.p, nullptr)) ||
      FAILED(hr = frame->Initialize(nullptr)) ||
      FAILED(hr = frame->SetSize(static_cast<UINT>(bitmap.width),
                                 static_cast<UINT>(bitmap.height))) ||
      FAILED(hr = frame->SetPixelFormat(&format))) {
    return hresult_text(hr);
  }
  if (format != GUID_WICPixelFormat8bppIndexed) return "the encoder takes no 8-bit palette";
  if (FAILED(hr = factory->CreatePalette(&palette.p)) ||
      FAILED(hr = palette->InitializeCustom(colors, 16)) ||
      FAILED(hr = frame->SetPalette(palette.p))) {
    return hresult_text(hr);
  }
  // Strips of about 4 MiB: the rows are the bitmap's own, handed over as they are.
  const int width = bitmap.width;
  const int rows = std::max(1, std::min(bitmap.height, (4 << 20) / width));
  for (int y = 0; y < bitmap.height; y += rows) {
    const int n = std::min(rows, bitmap.height - y);
    BYTE* first = const_cast<BYTE*>(bitmap.pixels.data()) + size_t(y) * size_t(width);
    hr = frame->WritePixels(static_cast<UINT>(n), static_cast<UINT>(width),
                            static_cast<UINT>(size_t(width) * size_t(n)), first);
    if (FAILED(hr)) return hresult_text(hr);
  }
  if (FAILED(hr = frame->Commit()) || FAILED(hr = encoder->Commit()) ||
      FAILED(hr = stream->Commit(STGC_DEFAULT))) {
    return hresult_text(hr);
  }
  return "";
}

}  // namespace

bool prepare_snapshot_dir(const std::string& dir, std::string& why) {
  if (dir.empty()) {
    why = "cszumra: the snapshot folder has an empty name";
    return false;
  }
  // Each parent first, as mkdir -p does; repeated separators make empty steps, which are
  // skipped, and so is a drive ("C:").
  for (size_t at = 1; at < dir.size(); ++at) {
    if (!is_separator(dir[at]) || is_separator(dir[at - 1]) || dir[at - 1] == ':') continue;
    std::string reason = make_folder(dir.substr(0, at));
    if (!reason.empty()) {
      why = folder_failure(dir, reason);
      return false;
    }
  }
  std::string reason = make_folder(dir);
  if (!reason.empty()) {
    why = folder_failure(dir, reason);
    return false;
  }
  // Attributes alone don't tell (a read-only share): create a file, gone again when closed.
  wchar_t probe[MAX_PATH + 1];
  const std::wstring wide = widen(dir);
  if (!GetTempFileNameW(wide.c_str(), L"csz", 0, probe)) {
    why = folder_failure(dir, "cannot create files in it: " + system_message(GetLastError()));
    return false;
  }
  DeleteFileW(probe);
  return true;
}

bool write_png(const Bitmap& bitmap, const std::string& path, std::string& why) {
  // The component needs COM on this thread; the program's thread keeps it for its life.
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  (void)com;  // S_FALSE or RPC_E_CHANGED_MODE: COM is there already, in some mode
  const std::wstring target = widen(path);
  const std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  std::string reason = encode_png(bitmap, temporary);
  if (reason.empty() &&
      !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    reason = system_message(GetLastError());
  }
  if (!reason.empty()) {
    DeleteFileW(temporary.c_str());
    why = "cszumra: cannot write the snapshot " + quoted(path) + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace graph
