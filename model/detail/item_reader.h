#pragma once

#include "base/error.h"
#include "byte_source.h"
#include "model/model_places.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kyrolane::detail {

// Reads the items of a model file front to back in one pass, with a fixed buffer and no
// look-back. Items are decimal numbers separated by commas, blanks (space, tab, CR) or
// line ends; a UTF-8 byte-order mark at the very start is skipped. Every failure names
// the file, the line and column, and the item being read.
class ItemReader {
public:
    // Reads from `source`; `name` is the file the errors name. Both are the caller's
    // and must outlive the reader.
    ItemReader(const std::string& name, ByteSource& source);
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

    bool Refill();
    void SkipByteOrderMark();
    int Peek();
    void Advance();
    void SkipBlanks();
    void NextToken(Item what);
    [[noreturn]] void Fail(ErrorKind kind, std::string detail, Item what) const;
    [[noreturn]] void FailNumber(ErrorKind kind, std::string detail, Item what) const;
    std::string Quoted() const;

    const std::string& path; // the caller's name, kept only while the file is read
    ByteSource& source;
    char buffer[16384];
    std::size_t position = 0;
    std::size_t length = 0;
    bool atEnd = false;
    std::int64_t line = 1;
    std::int64_t column = 1;
    // A comma ended the previous item (or nothing has been read yet): a second comma
    // before the next item would leave an empty item between them.
    bool commaPending = true;
    Item reading; // the item whose text is being looked for, for a failed read

    char token[MaxItemLength + 1];
    std::size_t tokenLength = 0;
    std::int64_t tokenLine = 1;
    std::int64_t tokenColumn = 1;
};

} // namespace kyrolane::detail
