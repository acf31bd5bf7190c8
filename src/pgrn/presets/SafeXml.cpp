/*
 * Vets untrusted XML bytes before the framework parses them, and reads numbers from attribute text
 * with saturation. parse strips a byte-order mark and cuts the text at the first zero byte.
 * isAcceptable then applies the size cap, a UTF-8 check and a one-pass well-formedness scan, and
 * only text that passes all three reaches juce::parseXML. The scan moves a single pointer forward
 * and keeps a stack of open element names, which both matches closing tags and bounds the nesting
 * depth.
 */
#include "pgrn/presets/SafeXml.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <cstring>
#include <vector>

namespace pgrn::SafeXml
{
namespace
{
// The lead byte sets how many continuation bytes follow; 0xc0, 0xc1 and leads above 0xf4 are
// refused. For 0xc3 0xa9, lead 0xc3 wants one more byte, and 0xa9 has top bits 10, so the pair
// passes.
bool isValidUtf8 (const unsigned char* s, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = s[i];
        size_t extra = 0;
        if (lead < 0x80) extra = 0;
        else if ((lead & 0xe0) == 0xc0 && lead >= 0xc2) extra = 1;
        else if ((lead & 0xf0) == 0xe0) extra = 2;
        else if ((lead & 0xf8) == 0xf0 && lead <= 0xf4) extra = 3;
        else return false;

        // A sequence cut off by the end fails before its continuation bytes are read: size 2 with
        // a three-byte lead at index 1 gives 1 + 2 >= 2.
        if (i + extra >= size && extra > 0)
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

bool startsWith (const char* p, const char* end, const char* prefix)
{
    const size_t n = std::strlen (prefix);
    return (size_t) (end - p) >= n && std::memcmp (p, prefix, n) == 0;
}

// Position just after the terminator, or null when it never comes.
const char* skipPast (const char* p, const char* end, const char* terminator)
{
    const size_t n = std::strlen (terminator);
    for (; (size_t) (end - p) >= n; ++p)
        if (std::memcmp (p, terminator, n) == 0)
            return p + n;
    return nullptr;
}

// Bytes from 0x80 up count as name characters, so names in any non-ASCII UTF-8 pass; the unsigned
// char argument keeps std::isalpha defined for those bytes.
bool isNameStart (unsigned char c) { return std::isalpha (c) || c == '_' || c == ':' || c >= 0x80; }
bool isNameChar (unsigned char c) { return isNameStart (c) || std::isdigit (c) || c == '-' || c == '.'; }
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A strict well-formedness check of the subset of XML the formats use: one root element,
// elements with quoted attributes, text, comments, CDATA and processing instructions.
class WellFormednessCheck
{
public:
    WellFormednessCheck (const char* begin, const char* endOfText) : p (begin), end (endOfText) {}

    bool run()
    {
        bool seenRoot = false;
        while (p < end)
        {
            if (*p != '<')
            {
                // Before the root and inside elements, text is checked only for its entities; once
                // the root has closed, only whitespace may follow.
                if (! checkText (seenRoot && open.empty()))
                    return false;
                continue;
            }
            if (startsWith (p, end, "<!--"))
                p = skipPast (p + 4, end, "-->");
            else if (startsWith (p, end, "<![CDATA["))
                p = open.empty() ? nullptr : skipPast (p + 9, end, "]]>");
            else if (startsWith (p, end, "<?"))
                // Processing instructions (the declaration) belong before the root only:
                // inside an element the framework's parser loops on them.
                p = seenRoot ? nullptr : skipPast (p + 2, end, "?>");
            else if (startsWith (p, end, "<!"))
                return false; // document types (and their entities) are never part of these formats
            else if (startsWith (p, end, "</"))
            {
                if (! closeElement())
                    return false;
            }
            else
            {
                if (open.empty() && seenRoot)
                    return false; // a second root
                seenRoot = true;
                if (! openElement())
                    return false;
            }
            // Comments, CDATA and processing instructions leave p null when they are unterminated
            // or out of place.
            if (p == nullptr)
                return false;
        }
        // Text that ends inside an element, such as "<a><b></b>", still has a name on the stack
        // and fails.
        return seenRoot && open.empty();
    }

private:
    bool checkText (bool afterRoot)
    {
        for (; p < end && *p != '<'; ++p)
        {
            if (afterRoot && ! isSpace (*p))
                return false;
            if (*p == '&' && ! checkEntity())
                return false;
        }
        return true;
    }

    // An entity is '&', then one to ten characters, then ';', and its body is not checked. p is
    // left on the ';' for the caller's loop to step past, so in "&amp;" p moves four bytes.
    bool checkEntity()
    {
        const char* q = p + 1;
        while (q < end && q - p < 12 && *q != ';')
            ++q;
        if (q >= end || *q != ';' || q == p + 1)
            return false;
        p = q;
        return true;
    }

    bool readName (juce::String* name)
    {
        const char* start = p;
        if (p >= end || ! isNameStart ((unsigned char) *p))
            return false;
        while (p < end && isNameChar ((unsigned char) *p))
            ++p;
        if (name != nullptr)
            *name = juce::String::fromUTF8 (start, (int) (p - start));
        return true;
    }

    void skipSpace()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    // A raw '<' inside a value is refused, and so is a value with no closing quote.
    bool readAttributeValue()
    {
        if (p >= end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        for (; p < end && *p != quote; ++p)
            if (*p == '<' || (*p == '&' && ! checkEntity()))
                return false;
        if (p >= end)
            return false;
        ++p;
        return true;
    }

    bool openElement()
    {
        ++p;
        juce::String name;
        if (! readName (&name))
            return false;
        for (;;)
        {
            // An attribute needs whitespace before it, so <a x='1'y='2'> fails at y.
            const bool spaced = p < end && isSpace (*p);
            skipSpace();
            if (startsWith (p, end, "/>"))
            {
                p += 2;
                return true;
            }
            if (p < end && *p == '>')
            {
                ++p;
                open.push_back (name);
                // Only elements with content are pushed, so self-closing ones never count toward
                // the depth; with maxDepth 64, the 65th nested open element fails.
                return (int) open.size() <= maxDepth;
            }
            if (! spaced || ! readName (nullptr))
                return false;
            skipSpace();
            if (p >= end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (! readAttributeValue())
                return false;
        }
    }

    bool closeElement()
    {
        p += 2;
        juce::String name;
        // The closing name must match the innermost open element exactly, so <a></A> fails.
        if (! readName (&name) || open.empty() || open.back() != name)
            return false;
        open.pop_back();
        skipSpace();
        if (p >= end || *p != '>')
            return false;
        ++p;
        return true;
    }

    const char* p;
    const char* end;
    std::vector<juce::String> open;
};
} // namespace

double parseNumber (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    // from_chars takes no leading '+', so one is skipped here; text after the number is ignored.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    if (error == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: the sign and the exponent decide which.
        const bool negative = *first == '-';
        // When the result is out of range, from_chars still moves end past the whole number, so
        // the exponent is searched inside it: "1e400" gives the largest double, "-1e400" its
        // negative, and "1e-400" gives 0.
        const auto exponentAt = std::string_view (first, (size_t) (end - first)).find_first_of ("eE");
        const bool tiny = exponentAt != std::string_view::npos && first[exponentAt + 1] == '-';
        return tiny ? 0.0 : (negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
    }
    // Text with no number gives 0, and so do "inf" and "nan", which from_chars reads but which are
    // not finite.
    return error == std::errc() && std::isfinite (value) ? value : 0.0;
}

int parseInteger (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    size_t i = 0;
    const bool negative = i < utf8.size() && utf8[i] == '-';
    if (i < utf8.size() && (utf8[i] == '-' || utf8[i] == '+'))
        ++i;
    long long value = 0;
    // Accumulation stops at INT_MAX + 1. This keeps value * 10 far inside long long and lets
    // "-2147483648" reach INT_MIN exactly, while "99999999999" saturates and is then clamped to
    // INT_MAX below.
    for (; i < utf8.size() && std::isdigit ((unsigned char) utf8[i]); ++i)
        value = std::min<long long> (value * 10 + (utf8[i] - '0'), (long long) std::numeric_limits<int>::max() + 1);
    value = negative ? -value : value;
    return (int) juce::jlimit<long long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

bool isAcceptable (const char* text, size_t size)
{
    if (size > maxBytes)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    return isValidUtf8 (bytes, size) && WellFormednessCheck (text, text + size).run();
}

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size)
{
    if (data == nullptr)
        return nullptr;
    const auto* text = static_cast<const char*> (data);
    // Text editors often start UTF-8 files with a byte-order mark; the text follows it.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, size)))
        size = (size_t) (zero - text); // the text ends at the first zero byte
    if (size == 0 || ! isAcceptable (text, size))
        return nullptr;
    return juce::parseXML (juce::String::fromUTF8 (text, (int) size));
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    // The size is checked before loading, so an oversized file is never read into memory.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return nullptr;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;
    return parse (bytes.getData(), bytes.getSize());
}
} // namespace pgrn::SafeXml
