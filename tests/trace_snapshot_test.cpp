// The call trace and the PNG snapshots, on real files and folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/palette.h"
#include "png_read.h"
#include "run.h"
#include "snapshot.h"
#include "trace.h"

namespace fs = std::filesystem;
using graph::Bitmap;

namespace {

// The stream is a temporary, destroyed at the end of the statement. That closes the file, so the
// text can be read back as soon as this returns. What the file held before is replaced.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, sorted, joined by blanks: what a failed write may have left behind.
std::string listing(const std::string& dir) {
  std::vector<std::string> names;
  // A directory iterator gives its entries in no specified order, so the names are sorted before
  // they are compared as one string.
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

// Pictures: one hex digit per pixel, the colour number; rows joined by newlines.
Bitmap bitmap_of(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row, and no row may be shorter
  // than the first: std::stoi throws on the empty string past a row's end.
  Bitmap b = graph::make_bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      int color = std::stoi(rows[y].substr(x, 1), nullptr, 16);
      b.pixels[y * b.width + x] = static_cast<uint8_t>(color);
    }
  }
  return b;
}

// Ends each row with a newline, the last one too, exactly as the overload for an Image does, so
// that the two texts can be compared directly.
std::string picture_of(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

// The image's pixels as colour numbers; '?' for a colour that is not in the palette.
std::string picture_of(const Image& image) {
  std::string text;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      char digit = '?';
      for (int i = 0; i < 16; ++i) {
        if (graph::kPalette[i] == image.at(x, y)) digit = "0123456789ABCDEF"[i];
      }
      text += digit;
    }
    text += "\n";
  }
  return text;
}

// Compares a PNG file with the expected picture; on failure gtest prints both pictures.
void expect_png(const std::string& path, const std::vector<std::string>& expected) {
  Image image;
  std::string why;
  // A failed ASSERT returns from this helper only; the test that called it goes on with its next
  // statement.
  ASSERT_TRUE(read_png(path, image, why)) << why;
  // The newline in front starts each picture on a line of its own in the failure message, so that
  // its rows line up.
  EXPECT_EQ("\n" + picture_of(image), "\n" + picture_of(expected));
}

// Reads four bytes, the most significant first: 00 00 00 07 gives 7. The caller makes sure that at
// + 4 does not pass the end. The cast keeps a byte of 0x80 or more from being sign-extended over
// the bytes already read.
uint32_t big_endian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// ---- Trace

TEST(Trace, EachLineIsInTheFileAsSoonAsItIsWritten) {
  std::string path = temp_dir() + "/trace.txt";
  // Old content, so that the empty file found after open() shows that opening truncates it.
  write_file(path, "left over from an earlier run\n");
  graph::Trace trace;
  std::string why;
  ASSERT_TRUE(trace.open(path, why)) << why;
  EXPECT_TRUE(trace.active());
  EXPECT_EQ(read_file(path), "");
  ASSERT_TRUE(trace.line("DetectGraph", why)) << why;
  // Read while the trace is still open: a line waiting in a buffer until the file is closed would
  // be missing here.
  EXPECT_EQ(read_file(path), "DetectGraph\n");
  ASSERT_TRUE(trace.line("InitGraph 640 480", why)) << why;
  EXPECT_EQ(read_file(path), "DetectGraph\nInitGraph 640 480\n");
}

TEST(Trace, WithoutAFileNothingIsWritten) {
  graph::Trace trace;
  std::string why;
  EXPECT_FALSE(trace.active());
  // With no file open, line() succeeds and leaves why alone, so a caller need not ask active()
  // first.
  EXPECT_TRUE(trace.line("ClearDevice", why));
  EXPECT_EQ(why, "");
}

TEST(Trace, AFullDiskIsReported) {
  graph::Trace trace;
  std::string why;
  // /dev/full opens like any file but fails each write with ENOSPC. The error can come back from
  // line() itself only if the text is handed to the system within that call.
  ASSERT_TRUE(trace.open("/dev/full", why)) << why;
  EXPECT_FALSE(trace.line("SetColor 4", why));
  EXPECT_EQ(why, "cszumra: cannot write the trace file \"/dev/full\": No space left on device");
}

TEST(Trace, AFileThatCannotBeCreatedIsReported) {
  std::string path = temp_dir() + "/missing/trace.txt";
  graph::Trace trace;
  std::string why;
  EXPECT_FALSE(trace.open(path, why));
  EXPECT_FALSE(trace.active());
  EXPECT_EQ(why, "cszumra: cannot open the trace file \"" + path + "\": No such file or directory");
}

TEST(Trace, ProgramsStartedLaterDoNotInheritTheFile) {
  std::string path = temp_dir() + "/trace.txt";
  graph::Trace trace;
  std::string why;
  ASSERT_TRUE(trace.open(path, why)) << why;
  RunOptions ls;
  // /proc/self is the ls process, and -l prints what each of its descriptors points to. The trace
  // must stay open meanwhile: a descriptor that survived the exec would be listed with the trace's
  // path.
  ls.args = {"/bin/ls", "-l", "/proc/self/fd/"};
  RunResult listed = run_program(ls);
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.out.find(path), std::string::npos) << listed.out;
}

// ---- Snapshots

TEST(Snapshot, ReadsBackAsThePaletteColoursPixelForPixel) {
  // Odd sides, every colour at least once.
  const std::vector<std::string> picture = {
      "0123456",
      "789ABCD",
      "EF01234",
      "56789AB",
      "CDEF0F0",
  };
  std::string dir = temp_dir();
  std::string path = graph::snapshot_path(dir, 1);
  std::string why;
  // A picture of another size goes to the same path first, so the second write has a file to
  // replace.
  ASSERT_TRUE(graph::write_png(graph::make_bitmap(3, 2), path, why)) << why;
  ASSERT_TRUE(graph::write_png(bitmap_of(picture), path, why)) << why;  // replaces the first
  expect_png(path, picture);
  EXPECT_EQ(listing(dir), "0001.png");

  // An 8-bit palette image: IHDR follows the 8-byte signature and the chunk's length and type.
  std::string png = read_file(path);
  // 33 bytes are the signature (8) and the whole IHDR chunk: length (4), type (4), data (13) and
  // CRC (4). The type is therefore at 12 and the data starts at 16.
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(png, 16), 7u);  // width
  EXPECT_EQ(big_endian(png, 20), 5u);  // height
  EXPECT_EQ(png[24], 8);               // bit depth
  EXPECT_EQ(png[25], 3);               // colour type: palette
}

TEST(Snapshot, FoldersAreCreatedWithTheirParents) {
  std::string base = temp_dir();
  std::string why;
  // The same folder comes twice, since one that already exists must be accepted; the last path has
  // a doubled and a trailing slash.
  for (std::string dir : {base + "/a/b/c", base + "/a/b/c", base + "/x//y/"}) {
    SCOPED_TRACE(dir);
    ASSERT_TRUE(graph::prepare_snapshot_dir(dir, why)) << why;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(listing(dir), "");  // the check that files can be made there leaves nothing
  }
  ASSERT_TRUE(graph::write_png(graph::make_bitmap(1, 1), graph::snapshot_path(base + "/a/b/c", 1),
                               why))
      << why;
  expect_png(base + "/a/b/c/0001.png", {"0"});
}

TEST(Snapshot, FoldersThatCannotHoldSnapshotsAreRefused) {
  std::string base = temp_dir();
  write_file(base + "/file", "not a folder");
  const struct {
    std::string dir;
    std::string why;  // how the message begins
  } cases[] = {
      {base + "/file",
       "cszumra: cannot use the snapshot folder \"" + base + "/file\": \"" + base +
           "/file\" is not a folder"},
      {base + "/file/snaps/1",
       "cszumra: cannot use the snapshot folder \"" + base + "/file/snaps/1\": \"" + base +
           "/file\" is not a folder"},
      {"/proc", "cszumra: cannot use the snapshot folder \"/proc\": cannot create files in it: "},
      {"", "cszumra: the snapshot folder has an empty name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string why;
    EXPECT_FALSE(graph::prepare_snapshot_dir(c.dir, why));
    // Only the beginning is compared, because the message for /proc goes on with a reason that the
    // table leaves open.
    EXPECT_EQ(why.substr(0, c.why.size()), c.why);
  }
  // None of the refused calls made a folder or left a file next to the one written above.
  EXPECT_EQ(listing(base), "file");
}

TEST(Snapshot, FilesAreNumberedFromFourDigitsUp) {
  // Four digits are a minimum: 42 is padded to 0042, while 10000 keeps its five. A folder that
  // ends in a slash gets no second one.
  const struct {
    std::string dir;
    int number;
    std::string path;
  } cases[] = {
      {"snaps", 1, "snaps/0001.png"},         {"snaps", 42, "snaps/0042.png"},
      {"snaps", 9999, "snaps/9999.png"},      {"snaps", 10000, "snaps/10000.png"},
      {"/tmp/s/", 7, "/tmp/s/0007.png"},      {"snaps", 1234567, "snaps/1234567.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(graph::snapshot_path(c.dir, c.number), c.path) << c.dir << " " << c.number;
  }
}

TEST(Snapshot, AFailedWriteLeavesNoFileBehind) {
  std::string base = temp_dir();
  std::string why;

  // The folder went away after it was prepared.
  std::string gone = base + "/gone";
  ASSERT_TRUE(graph::prepare_snapshot_dir(gone, why)) << why;
  // fs::remove deletes a folder only when it is empty, which it is, as preparing it leaves nothing
  // inside.
  fs::remove(gone);
  EXPECT_FALSE(graph::write_png(graph::make_bitmap(5, 3), gone + "/0001.png", why));
  EXPECT_EQ(why, "cszumra: cannot write the snapshot \"" + gone +
                     "/0001.png\": No such file or directory");
  // Writing a snapshot does not bring its folder back; only prepare_snapshot_dir creates folders.
  EXPECT_FALSE(fs::exists(gone));

  // Written in full, but it cannot take the target's place: a folder is there.
  std::string taken = base + "/taken";
  fs::create_directories(taken + "/0001.png");
  EXPECT_FALSE(graph::write_png(graph::make_bitmap(5, 3), taken + "/0001.png", why));
  EXPECT_EQ(why, "cszumra: cannot write the snapshot \"" + taken + "/0001.png\": Is a directory");
  // The one name left is the folder made above, so the file written in full is gone under any
  // other name too.
  EXPECT_EQ(listing(taken), "0001.png");
  EXPECT_TRUE(fs::is_empty(taken + "/0001.png"));

  // libpng refuses midway: an image needs at least one pixel.
  std::string empty = base + "/empty";
  fs::create_directories(empty);
  EXPECT_FALSE(graph::write_png(Bitmap{}, empty + "/0001.png", why));
  // What follows this prefix is the library's own wording, so the test does not depend on it.
  std::string begins = "cszumra: cannot write the snapshot \"" + empty + "/0001.png\": libpng: ";
  EXPECT_EQ(why.substr(0, begins.size()), begins);
  EXPECT_EQ(listing(empty), "");
}

}  // namespace
