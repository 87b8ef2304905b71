#pragma once

#include "base/error.h"
#include "model/model_places.h"

#include <cstddef>
#include <string>

namespace kyrolane::detail {

// Reads the items of a model file front to back in one pass, with a fixed buffer and no
// look-back. Items are decimal numbers separated by commas, blanks (space, tab, CR) or
// line ends. Every failure names the file, the line and column, and the item being read.
class ItemReader {
public:
    // Opens `path` unchanged (a UTF-8 name, relative to the current folder).
    explicit ItemReader(const std::string& path);
    // Reads the open file `descriptor` (standard input), named `name` in errors; the
    // descriptor stays open. Any kind of file is read, since the caller chose it.
    ItemReader(int descriptor, const std::string& name);
    ~ItemReader();
    ItemReader(const ItemReader&) = delete;
    ItemReader& operator=(const ItemReader&) = delete;

    // A whole number within low..high; a fraction or exponent is an invalid number,
    // a number outside the range an overflow.
    long long ReadInteger(Item what, long long low, long long high);
    // A decimal number with an optional fraction and exponent.
    double ReadFloat(Item what);

    // The place where the next item would begin (blanks skipped, nothing read), for
    // errors that strike between items.
    FilePlace NextItemPlace();
    // Where the item read last began.
    ItemPlace LastItemPlace() const { return {tokenLine, tokenColumn}; }

private:
    static constexpr std::size_t MaxItemLength = 256;

    int Peek();
    void Advance();
    void NextToken(Item what);
    [[noreturn]] void Fail(ErrorKind kind, std::string detail, Item what) const;
    [[noreturn]] void FailOpening(OpenFailure reason, std::string detail) const;
    [[noreturn]] void FailNumber(ErrorKind kind, std::string detail, Item what) const;

    int fd = -1;
    bool owned = true; // closed by the reader
    const std::string& path; // the caller's name, kept only while the file is read
    char buffer[4096];
    std::size_t position = 0;
    std::size_t length = 0;
    bool atEnd = false;
    int line = 1;
    int column = 1;
    // A comma ended the previous item (or nothing has been read yet): a second comma
    // before the next item would leave an empty item between them.
    bool commaPending = true;

    char token[MaxItemLength + 1];
    std::size_t tokenLength = 0;
    int tokenLine = 1;
    int tokenColumn = 1;
};

} // namespace kyrolane::detail
