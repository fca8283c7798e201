// json.cpp - the JSON reader of json.h: one pass over the text, a value at a time.
#include "json.h"

#include <cstdlib>
#include <cstring>

namespace {

// Recursive descent over one string: value() looks at the first character and hands on to the
// method for that kind of value, and array() and object() call value() again for what they hold.
// The methods share at_, the next unread byte, which only moves forward apart from one step back
// at an unknown escape. A method returning false has already filled error_, so callers just pass
// the false up. at_ is not reset, so a reader serves one read().
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  bool read(Json& out, JsonError& error) {
    bool ok = value(out, 0);
    if (ok) {
      space();
      // Only whitespace may follow the document: "1 2" stops at the 2 and fails.
      if (at_ < text_.size()) ok = fail(false);
    }
    if (!ok) error = error_;
    return ok;
  }

 private:
  static constexpr int kDeepest = 64;

  // Returns false so that callers can fail in one statement. The position is counted from at_, so
  // at_ must stand on the offending byte when this is called. Running out of text counts as
  // truncated even if the caller passed false, as when number() finds nothing after "-".
  bool fail(bool truncated) {
    error_.truncated = truncated || at_ >= text_.size();
    error_.line = 1;
    error_.column = 1;
    for (size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++error_.line;
        // UTF-8 continuation bytes (10xxxxxx) add no column, so columns count characters rather
        // than bytes.
        error_.column = 1;
      } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
        ++error_.column;
      }
    }
    return false;
  }

  void space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool word(const char* w) {
    const size_t n = std::strlen(w);
    if (text_.compare(at_, n, w) == 0) {
      at_ += n;
      return true;
    }
    // A prefix of the word cut short is a truncation.
    const size_t left = text_.size() - at_;
    // at_ still stands at the start of the word, so fail() can't see the truncation itself. "tru"
    // has 3 of 4 bytes left and they match, so it is cut short; "trux" is simply wrong.
    return fail(left < n && text_.compare(at_, left, w, left) == 0);
  }

  bool value(Json& out, int depth) {
    space();
    if (at_ >= text_.size()) return fail(true);
    // Bounds the recursion, and with it the stack. The root has depth 0, so 65 nested arrays still
    // pass if the innermost is empty; anything inside that one, even a plain number, has depth 65
    // and fails.
    if (depth > kDeepest) {
      error_.too_deep = true;
      return fail(false);
    }
    const char c = text_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.type = Json::Type::kString;
      return string(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = Json::Type::kBool;
      out.boolean = c == 't';
      return word(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      out.type = Json::Type::kNull;
      return word("null");
    }
    // Any other character lands here too, and number() rejects it for want of a digit.
    return number(out);
  }

  bool number(Json& out) {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    auto digits = [&] {
      const size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) return fail(false);
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return fail(false);
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return fail(false);
    }
    out.type = Json::Type::kNumber;
    // Converts a copy of just the scanned characters, because strtod takes more forms than the
    // scan does: of "0x10" only the 0 is converted, and the x is left for the caller to reject.
    out.number = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  static void utf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  bool hex4(unsigned long& c) {
    c = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      if (at_ >= text_.size()) return fail(true);
      const char h = text_[at_];
      const int d = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (d < 0) return fail(false);
      c = c * 16 + static_cast<unsigned long>(d);
    }
    return true;
  }

  bool string(std::string& out) {
    ++at_;  // the opening quote
    out.clear();
    for (;;) {
      if (at_ >= text_.size()) return fail(true);
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail(false);
      if (c != '\\') {
        out += c;
        ++at_;
        continue;
      }
      if (++at_ >= text_.size()) return fail(true);
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned long code;
          if (!hex4(code)) return false;
          // A surrogate pair is one character; a lone surrogate becomes U+FFFD.
          if (code >= 0xD800 && code < 0xDC00 && text_.compare(at_, 2, "\\u") == 0) {
            at_ += 2;
            unsigned long low;
            if (!hex4(low)) return false;
            code = low >= 0xDC00 && low < 0xE000
                       ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00)
                       : 0xFFFD;
          } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
          }
          utf8(out, code);
          break;
        }
        // Steps back onto the unknown escape character, so the error points at it and isn't taken
        // for a truncation when it is the last byte.
        default: --at_; return fail(false);
      }
    }
  }

  bool array(Json& out, int depth) {
    out.type = Json::Type::kArray;
    ++at_;
    space();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      out.items.emplace_back();
      // Filled in place. The reference stays valid because this vector doesn't grow until the
      // nested call returns.
      if (!value(out.items.back(), depth + 1)) return false;
      space();
      if (at_ >= text_.size()) return fail(true);
      if (text_[at_] == ']') {
        ++at_;
        return true;
      }
      if (text_[at_] != ',') return fail(false);
      ++at_;
    }
  }

  bool object(Json& out, int depth) {
    out.type = Json::Type::kObject;
    ++at_;
    space();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      space();
      if (at_ >= text_.size()) return fail(true);
      // Also reached after a comma, so a trailing comma as in {"a":1,} fails at the brace.
      if (text_[at_] != '"') return fail(false);
      std::string name;
      if (!string(name)) return false;
      space();
      if (at_ >= text_.size()) return fail(true);
      if (text_[at_] != ':') return fail(false);
      ++at_;
      // Members keep the order of the text, and a repeated name is stored again; Json::get()
      // returns the first.
      out.members.emplace_back(name, Json{});
      if (!value(out.members.back().second, depth + 1)) return false;
      space();
      if (at_ >= text_.size()) return fail(true);
      if (text_[at_] == '}') {
        ++at_;
        return true;
      }
      if (text_[at_] != ',') return fail(false);
      ++at_;
    }
  }

  const std::string& text_;
  size_t at_ = 0;
  JsonError error_;
};

}  // namespace

// error is written only on failure, and out may then hold the part read so far. Pass a fresh Json,
// as items and members are appended to what is there.
bool read_json(const std::string& text, Json& out, JsonError& error) {
  return JsonReader(text).read(out, error);
}
