/*
 * Parses label markup into runs of uniform style in a single pass. Characters gather in a pending
 * buffer that is flushed as a run just before the style changes, and a stack of open tags
 * remembers the style to return to. Markup that fails to parse falls through as ordinary text, so
 * no input is rejected. RichTextRuns keeps the last result, together with the inputs that produced
 * it, to skip repeated parsing.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

struct Named {
    const char* name;
    Color color;
};
const Named kNamed[] = {
    {"aqua", Color::FromBytes(0, 255, 255)},        {"black", Color::FromBytes(0, 0, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},          {"brown", Color::FromBytes(165, 42, 42)},
    {"cyan", Color::FromBytes(0, 255, 255)},        {"darkblue", Color::FromBytes(0, 0, 160)},
    {"fuchsia", Color::FromBytes(255, 0, 255)},     {"green", Color::FromBytes(0, 128, 0)},
    {"grey", Color::FromBytes(128, 128, 128)},      {"gray", Color::FromBytes(128, 128, 128)},
    {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
    {"magenta", Color::FromBytes(255, 0, 255)},     {"maroon", Color::FromBytes(128, 0, 0)},
    {"navy", Color::FromBytes(0, 0, 128)},          {"olive", Color::FromBytes(128, 128, 0)},
    {"orange", Color::FromBytes(255, 165, 0)},      {"purple", Color::FromBytes(128, 0, 128)},
    {"red", Color::FromBytes(255, 0, 0)},           {"silver", Color::FromBytes(192, 192, 192)},
    {"teal", Color::FromBytes(0, 128, 128)},        {"white", Color::FromBytes(255, 255, 255)},
    {"yellow", Color::FromBytes(255, 255, 0)},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values other than EOF, which a non-ASCII byte can be where
    // char is signed; hence the cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts a number with an optional "px" suffix, so "12px" and "12" both give 12. On failure `out`
// is left alone.
bool ParseSize(const std::string& s, float& out) {
    std::string v = s;
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
    if (v.empty()) return false;
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // The end check refuses trailing characters such as "12abc"; the negated comparison refuses
    // NaN along with zero and negatives.
    if (end != v.c_str() + v.size() || !(f > 0.0f) || f > 10000.0f) return false;
    out = f;
    return true;
}

enum class Tag { Bold, Italic, Size, Color };

struct Style {
    float size;
    Color color;
    bool bold, italic;
};

}  // namespace

// Names must match the table exactly, in lower case. `out` is written only on success.
bool ParseColor(const std::string& raw, Color& out) {
    std::string s = raw;
    // Strips one pair of matching quotes; the length check stops a lone quote from pairing with
    // itself.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        if (s.size() != 7 && s.size() != 9) return false;
        // Alpha starts opaque, for the form without alpha digits.
        int v[4] = {0, 0, 0, 255};
        // Each step reads the two digits after i: "#FF8000" yields 255, 128 and 0 at i = 0, 2 and
        // 4, then stops because i + 1 reaches the length.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            v[i / 2] = hi * 16 + lo;
        }
        out = Color::FromBytes(v[0], v[1], v[2], v[3]);
        return true;
    }
    for (const Named& n : kNamed)
        if (s == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, const Color& baseColor,
                                   bool richText) {
    std::vector<TextRun> runs;
    Style style{baseSize, baseColor, false, false};
    // `before` is the style in force ahead of the tag, restored when the tag closes.
    struct Open {
        Tag tag;
        Style before;
    };
    std::vector<Open> open;
    std::string pending;
    // Must run before `style` changes, since pending text takes the current style. Text matching
    // the last run's style is joined to it, so "a<b></b>b" ends as the single run "ab". Empty text
    // adds no run.
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == style.size && last.color == style.color && last.bold == style.bold &&
                last.italic == style.italic) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        runs.push_back({pending, style.size, style.color, style.bold, style.italic});
        pending.clear();
    };
    if (!richText) {
        pending = text;
        flush();
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            pending += text[i++];
            continue;
        }
        // With no '>' left, nothing further can be a tag, so the rest is taken literally.
        const size_t close = text.find('>', i + 1);
        if (close == std::string::npos) {
            pending += text.substr(i);
            break;
        }
        const std::string body = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (!body.empty() && body[0] == '/') {
            const std::string name = body.substr(1);
            Tag tag;
            bool known = true;
            if (name == "b")
                tag = Tag::Bold;
            else if (name == "i")
                tag = Tag::Italic;
            else if (name == "size")
                tag = Tag::Size;
            else if (name == "color")
                tag = Tag::Color;
            else
                known = false;
            // Closes the innermost open tag of that kind; anything opened inside it closes too.
            if (known) {
                // In "<b>x<i>y</b>z" the search passes the italic entry, finds bold at index 0 and
                // restores the plain style for "z". The resize drops the italic entry too, so a
                // later "</i>" closes nothing and is shown as written.
                for (size_t k = open.size(); k-- > 0;) {
                    if (open[k].tag != tag) continue;
                    flush();
                    style = open[k].before;
                    open.resize(k);
                    handled = true;
                    break;
                }
            }
        } else {
            // Changes go into a copy, so a tag with a bad value leaves the current style as it
            // was.
            Style next = style;
            Tag tag = Tag::Bold;
            bool ok = false;
            if (body == "b") {
                next.bold = true;
                ok = true;
            } else if (body == "i") {
                tag = Tag::Italic;
                next.italic = true;
                ok = true;
            } else if (body.compare(0, 5, "size=") == 0) {
                tag = Tag::Size;
                ok = ParseSize(body.substr(5), next.size);
            } else if (body.compare(0, 6, "color=") == 0) {
                tag = Tag::Color;
                ok = ParseColor(body.substr(6), next.color);
            }
            if (ok) {
                flush();
                open.push_back({tag, style});
                style = next;
                handled = true;
            }
        }
        if (handled) {
            i = close + 1;
        } else {
            // Skipping only the '<' lets a real tag further on be found: in "a < b <b>c</b>" the
            // first '<' pairs with the '>' of "<b>", fails, and the scan then reaches "<b>"
            // itself.
            pending += '<';  // not markup: show it and read on after the '<'
            ++i;
        }
    }
    flush();
    return runs;
}

// Goes through the same parser as drawing, so malformed tags survive here as well; the size and
// colour passed are discarded.
std::string StripRichText(const std::string& text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, 1.0f, Color::White())) out += r.text;
    return out;
}

// The returned reference is to the member itself, which a later call may replace; copy the pointer
// to keep these runs alive.
const std::shared_ptr<const std::vector<TextRun>>& RichTextRuns::Get(const std::string& text,
                                                                     float baseSize,
                                                                     const Color& baseColor,
                                                                     bool richText) {
    if (!runs_ || text != text_ || baseSize != size_ || baseColor != color_ ||
        richText != richText_) {
        runs_ = std::make_shared<const std::vector<TextRun>>(
            ParseRichText(text, baseSize, baseColor, richText));
        text_ = text;
        size_ = baseSize;
        color_ = baseColor;
        richText_ = richText;
    }
    return runs_;
}

}  // namespace engine
