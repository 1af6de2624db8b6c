#pragma once
// The record of what drew each generated picture and the words painted on it, written beside
// the resources so a test can tell that no picture prints an identifier or comes from the
// atlas builder's generic fallback. Words painted through cairo's text calls also carry their
// smallest letter size and the box their letters fill, in the picture's pixels ("ink"), so a
// test can tell how large a screen shows them and what they lie under.
//
// Recording needs no help from the drawing code: the tool is linked with the cairo calls that
// paint text (cairo_show_text, cairo_text_path, the glyph calls) and the PNG writer wrapped, so
// words land on the surface they were painted on and travel with it into the file it becomes.
// The atlas builder opens a frame around each picture it draws, so words and family go to that
// frame instead of the whole sheet.
#include <filesystem>
#include <string>

namespace assetgen::painted {

// The resource folder being written: files are recorded relative to it.
void setOutput(const std::filesystem::path& out);
// The generator family now running (what main.cpp calls it); a picture file is recorded as
// drawn by it unless the drawing names a family of its own with drawnBy().
void setGenerator(const std::string& generator);
// Names the family drawing the picture about to be written (say "weapon" for a weapon's
// picture), until the next picture file is written.
void drawnBy(const std::string& family);

// Words painted while a frame is open belong to it, whatever surface they land on.
void beginFrame(const std::string& atlas, const std::string& frame, const std::string& family);
void endFrame();
// Changes the family of the open frame (a drawer that takes over after the frame opened).
void frameFamily(const std::string& family);

// Records words painted on a surface some other way than through cairo's text calls.
void paintedOn(void* surface, const std::string& words);

// Writes the record as JSON; when only one generator ran, keeps the other generators' entries
// of the record already there.
void writeManifest(const std::filesystem::path& file, bool onlyOne);

// The file name of the record inside the resource folder.
inline constexpr const char* kManifestName = "painted_words.json";

}  // namespace assetgen::painted
