/*
 * Turns the program's argument list into an Options value that App and Run read, or into one error
 * message. ParseCommandLine walks the arguments once from left to right, splits off a value
 * written as --name=value, and hands each value to a small parser that checks form and range
 * before anything is stored. Those parsers write their result only on success, so a refused value
 * leaves the earlier setting in place. Options are stored as they are met, so a later repeat
 * replaces an earlier one, and a failed parse leaves those before it already applied. Conflicts
 * between options are looked for after the walk.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Text for the messages only: the checks compare with kMinFixedDt and kMaxFixedDt, so a change to
// either must be made here by hand too.
constexpr const char* kFixedDtRange = "0.0001 <= S <= 1";

// NotANumber also covers a well-written number below the minimum: with a minimum of 1, "0" gives
// NotANumber, not a result of its own.
enum class Whole { Ok, NotANumber, TooLarge };

// A whole number in [min, max]; one that is written well but above `max` is told apart, so that
// the error can state the limit.
Whole ParseWholeNumber(const std::string& s, long long min, long long max, long long& out) {
    // strtoll reads an empty string as 0 with nothing left over, which would pass the checks below
    // wherever 0 is allowed.
    if (s.empty()) return Whole::NotANumber;
    // strtoll sets errno on failure but does not clear it on success, so a value left by an
    // earlier call would be taken for this one's.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // Leftover characters are tested before the range, so a number too long for long long with a
    // letter after it is NotANumber, not TooLarge. A leading minus is refused here because a huge
    // negative number also sets ERANGE and would otherwise be reported as too large.
    if (*end != '\0' || s[0] == '-' || (errno != 0 && errno != ERANGE)) return Whole::NotANumber;
    // On overflow strtoll returns the largest long long and sets ERANGE; both that and a value
    // merely above max mean the limit was passed.
    if (errno == ERANGE || v > max) return Whole::TooLarge;
    if (v < min) return Whole::NotANumber;
    out = v;
    return Whole::Ok;
}

// For callers with a single message for every kind of bad number; out keeps its value when this
// returns false.
bool ParseWhole(const std::string& s, long long min, long long max, long long& out) {
    return ParseWholeNumber(s, min, max, out) == Whole::Ok;
}

// Reads a finite number above zero, with fractions and exponents allowed: "0.5" and "1e-3" pass,
// while "0", "-1" and "5s" do not.
bool ParseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod accepts "inf" and "nan" without setting errno, hence the isfinite test; "1e999"
    // overflows and is caught by errno.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0) return false;
    out = v;
    return true;
}

// A window smaller than this cannot show the UI; larger than this no display has.
constexpr long long kMinWindowSide = 64;
constexpr long long kMaxWindowSide = 16384;

// Splits at the first 'x': "540x960" gives 540 and 960. Width and height are written together at
// the end, so a bad height cannot leave a new width behind.
bool ParseSize(const std::string& s, int& width, int& height) {
    const size_t x = s.find('x');
    // Digits only on both sides: no signs, spaces or a second 'x'.
    if (x == std::string::npos || s.find_first_not_of("0123456789x") != std::string::npos)
        return false;
    // The character test lets a second 'x' through; in "10x20x30" the height part is "20x30",
    // which ParseWhole refuses at its 'x'. A missing side, as in "x960", is an empty string and
    // fails there too.
    long long w = 0, h = 0;
    if (!ParseWhole(s.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
        !ParseWhole(s.substr(x + 1), kMinWindowSide, kMaxWindowSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// The defaults named in this text are typed in by hand, so a changed default has to be changed
// here as well.
const char* Usage() {
    return "usage: hexway [options]\n"
           "  --headless          run without window and audio\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --screenshot FILE   write the last frame to a PNG at the end of the run (with\n"
           "                      --headless it renders offscreen)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --seed N            seed of the random numbers (0-4294967295)\n"
           "  --fixed-dt S        every frame lasts S seconds (repeatable runs, not paced)\n"
           "  --data-dir DIR      preferences and event logs (default $XDG_DATA_HOME/hexway)\n"
           "  --content DIR       content directory (default: the bundled content)\n"
           "  --scene NAME        scene to start (default main)\n"
           "  --check-content     load all content, list every problem, exit 1 if any\n"
           "  --autoplay          a bot plays the player's runner (taps, joystick, popups)\n"
           "  --levels K          stop after K level results (one line each)\n"
           "  --autoplay-pause S  the bot stops and opens the pause menu S seconds into a race\n"
           "  --level-limit S     seconds of game time the bot gives a level before it ends\n"
           "                      the run as timed out (default 240)\n"
           "  --record FILE       write the seed, frame times and pointer events of the run\n"
           "  --replay FILE       play a recorded run back and check it ends the same way\n"
           "  --map FILE          write a top-down PNG of the level at the end of the run,\n"
           "                      or of each level when a bot plays\n"
           "  --debug             show the debug view: frame rate, win / lose / skip panel and a\n"
           "                      line per runner (F3 in a window)\n"
           "  --gizmos            draw collider outlines, grid cells and authoring markers\n"
           "  --log-level LEVEL   debug, info, warning or error (default info)\n"
           "  --help              show this text\n";
}

// Every false return sets error first. Parsing starts at index 0, so args must not include the
// program name, which would be refused as an unknown argument. Fields of out that no option names
// keep what the caller put there.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Cut at the first '=', so "--map=a=b.png" keeps "a=b.png" as its value. "--map="
            // gives a value that is present but empty, which is different from none.
            if (const size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // For options without a value: "--debug=1" is refused rather than read as on or off.
        auto flag = [&]() {
            if (inlineValue) {
                error = name + ": takes no value";
                return false;
            }
            return true;
        };
        // Takes the inline value, else the next argument, and moves i past it so that the loop
        // does not read it as an option. A following argument that starts with "--" counts as a
        // missing value; a value of that form has to be given with '='. An empty value is returned
        // as success, so callers that need text test for it themselves.
        auto value = [&](std::string& v) {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = name + ": needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (name == "--headless") {
            if (!flag()) return false;
            out.headless = true;
        } else if (name == "--check-content") {
            if (!flag()) return false;
            out.checkContent = true;
        } else if (name == "--autoplay") {
            if (!flag()) return false;
            out.autoplay = true;
        } else if (name == "--debug") {
            if (!flag()) return false;
            out.debug = true;
        } else if (name == "--gizmos") {
            if (!flag()) return false;
            out.gizmos = true;
        } else if (name == "--levels") {
            long long n = 0;
            if (!value(v)) return false;
            // Calls the three-way parser directly because going over kMaxLevels has its own
            // message.
            const Whole w = ParseWholeNumber(v, 1, kMaxLevels, n);
            if (w == Whole::TooLarge) {
                error = name + ": \"" + v + "\" is more than the limit of " +
                        std::to_string(kMaxLevels) + " levels";
                return false;
            }
            if (w != Whole::Ok) {
                error = name + ": \"" + v + "\" is not a whole number of levels (1 or more)";
                return false;
            }
            out.levels = n;
        } else if (name == "--autoplay-pause") {
            double s = 0.0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = name + ": \"" + v + "\" is not a positive number of seconds";
                return false;
            }
            out.autoplayPause = s;
        } else if (name == "--record" || name == "--replay") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = name + ": needs a file name";
                return false;
            }
            (name == "--record" ? out.record : out.replay) = v;
        } else if (name == "--map") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = name + ": needs a file name";
                return false;
            }
            out.map = v;
        } else if (name == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = name + ": \"" + v + "\" is not a window size WxH (" +
                        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                        " pixels each, e.g. 540x960)";
                return false;
            }
        } else if (name == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = name + ": needs a file name";
                return false;
            }
            out.screenshot = v;
        } else if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            // Parsing goes on after this, so a bad argument later in the list still makes the
            // whole parse fail.
            out.help = true;
        } else if (name == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            // Zero is allowed: outside a replay, App::Running is then false before the first
            // frame.
            if (!ParseWhole(v, 0, 1LL << 50, n)) {
                error = name + ": \"" + v + "\" is not a whole number of frames";
                return false;
            }
            out.frames = n;
        } else if (name == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = name + ": \"" + v + "\" is not a positive number of seconds";
                return false;
            }
            out.seconds = s;
        } else if (name == "--level-limit") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = name + ": \"" + v + "\" is not a positive number of seconds";
                return false;
            }
            out.levelLimit = s;
        } else if (name == "--fixed-dt") {
            double s = 0;
            if (!value(v)) return false;
            // A positive time below the minimum gets its own message. Going by the range text,
            // "0.00001" stops here, while "0", "abc" and "2" fall to the next test.
            if (ParseSeconds(v, s) && s < kMinFixedDt) {
                error = name + ": \"" + v + "\" is too short to advance the game clock (" +
                        kFixedDtRange + ")";
                return false;
            }
            if (!ParseSeconds(v, s) || s > kMaxFixedDt) {
                error =
                    name + ": \"" + v + "\" is not a frame time in seconds (" + kFixedDtRange + ")";
                return false;
            }
            out.fixedDt = s;
        } else if (name == "--seed") {
            long long n = 0;
            if (!value(v)) return false;
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!ParseWhole(v, 0, 4294967295LL, n)) {
                error = name + ": \"" + v + "\" is not a seed from 0 to 4294967295";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (name == "--data-dir" || name == "--content") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = name + ": needs a directory";
                return false;
            }
            (name == "--data-dir" ? out.dataDir : out.contentDir) = v;
        } else if (name == "--scene") {
            if (!value(v)) return false;
            // Folders inside the name are accepted, but a leading '/' is not, nor ".." anywhere,
            // even within a word such as "a..b".
            if (v.empty() || v.find("..") != std::string::npos || v[0] == '/') {
                error = name + ": \"" + v + "\" is not a scene name";
                return false;
            }
            out.scene = v;
        } else if (name == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, out.logLevel)) {
                error = name + ": \"" + v + "\" is not one of debug, info, warning, error";
                return false;
            }
        } else {
            // Quotes the argument as typed, with any "=value" part, since name has already been
            // cut.
            error = "unknown argument \"" + args[i] + "\"";
            return false;
        }
    }
    // Tested after the loop so that the order of the two options does not matter.
    if (!out.record.empty() && !out.replay.empty()) {
        error = "--record and --replay: a run either records or replays";
        return false;
    }
    return true;
}

}  // namespace app
