// SPDX-License-Identifier: GPL-3.0-or-later
// Rates every step by how much the text turned back by it looks like Swedish or English prose.
#include "guess/Guess.h"

#include "guess/ProseModel.h"
#include "shift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace vridomat::cli {

namespace {

constexpr unsigned char kBoundary = 32;
// A candidate step that turns a character above 32 into one of 32 or below claims that the
// original had a control there, which the shift would have left alone: all but impossible.
constexpr float kCarriedDownCost = 24.0f;
// How likely prose is to hold a control other than a tab or a line break.
constexpr double kControlInProse = 1e-6;
constexpr double kNearTieBits = 2.0;
// The model knows prose only a few letters at a time, and so takes a short text for surer evidence
// than it is (a word of three letters is read as another word by another step): a text of n
// characters needs this many bits more, divided by n.
constexpr double kShortTextBits = 6.0;
// A text of a word or two is read as other short words, by steps a few places apart ("Hej Da"
// and "Lin He"), about as well as the model says it is itself: below some eight characters
// each such step takes this many bits more, divided by the fifth power of the text's length
// (11 bits at five characters, 2 at seven, 1 at eight: "Hej hej!" reads almost as well as
// "Lin lin%" three places off). The step 32 places on does not: it reads the same letters in
// the other case, which the model judges however short the text.
constexpr double kFewWordsBits = 35000.0;

// How prose writes its letters: in small letters, with a capital at the start of a sentence
// or a name, or a word or a whole text in capitals. A word's case holds once set, and so does
// writing in capitals from word to word; these are the odds of a capital in each place.
constexpr double kCapitalStartingSentence = 0.6;
constexpr double kCapitalStartingWord = 0.1;
constexpr double kCapitalAfterCapitalsWord = 0.9;
constexpr double kCapitalSecond = 0.05;
constexpr double kCapitalGoingOn = 0.995;
constexpr double kCapitalInSmallWord = 0.0001;
// Every Vridomat window shifts by -10 to 10, so texts turned by those steps are far the most
// common: their steps back start ahead by this many bits, which decides only when the text's
// own evidence is close (a few letters, or letters only in capitals, which read as well in
// small letters 32 places on).
constexpr double kWindowBits = 8.0;
constexpr std::int32_t kWindowStep = 10;
// What choosing one step of 256 is worth, in bits.
constexpr double kStepChoiceBits = 8.0;
// The distance between a capital and its small letter in Windows-1252.
constexpr std::int32_t kOtherCase = 32;
// Prose is told from random bytes, base64 and the like by how well the prose model tells its
// characters beside a model that knows only how often each occurs in the text itself: prose
// is at most this many bits a character worse told by it.
constexpr double kPlainMarginPerCharacter = 1.0;
// The characters such a model chooses among: all bytes above 32.
constexpr double kPlainAlphabet = 223;
// A sample this long in so few different characters is a pattern, not prose, however well
// some step reads it ("erererer").
constexpr std::size_t kPatternLength = 20;
constexpr std::size_t kPatternCharacters = 3;
// Numbers, tables of them and hex dumps are told apart from prose by a model of such data: a
// character is a digit (most often), another character of numbers (a sign, a point, a
// separator of cells, a per cent, a hex letter) or, rarely, anything else. A text counts as prose
// only when its best reading as prose is likelier than every reading of it as such data.
constexpr double kDigitShare = 0.8;
constexpr double kNumberSignShare = 0.15;
constexpr double kDigits = 10;
constexpr std::string_view kNumberSigns = ".,:;-+/%abcdefABCDEF";
// Among prose, a word of numbers ("14.30", "2026") is rare: this many bits more than its
// characters as numbers.
constexpr double kNumbersAmongWordsBits = 8.0;

bool IsBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

float Bits(double probability) {
    return static_cast<float>(-std::log2(probability));
}

enum class Kind : std::uint8_t { Other, Capital, Small };

// Each byte's small letter and kind, looked up once: the guess asks for them 256 times a
// character.
struct Letters {
    std::array<unsigned char, 256> small{};
    std::array<Kind, 256> kind{};
};

const Letters& LetterTable() {
    static const Letters letters = [] {
        Letters table;
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            table.small[b] = SmallLetter(byte);
            table.kind[b] = IsCapital(byte)       ? Kind::Capital
                            : IsSmallLetter(byte) ? Kind::Small
                                                  : Kind::Other;
        }
        return table;
    }();
    return letters;
}

// What a letter's case costs, in bits, after the letters before it; see the odds above.
class LetterCase {
public:
    LetterCase()
        : sentenceCapital_(Bits(kCapitalStartingSentence)),
          sentenceSmall_(Bits(1 - kCapitalStartingSentence)),
          wordCapital_(Bits(kCapitalStartingWord)), wordSmall_(Bits(1 - kCapitalStartingWord)),
          shoutCapital_(Bits(kCapitalAfterCapitalsWord)),
          shoutSmall_(Bits(1 - kCapitalAfterCapitalsWord)), secondCapital_(Bits(kCapitalSecond)),
          secondSmall_(Bits(1 - kCapitalSecond)), onCapital_(Bits(kCapitalGoingOn)),
          onSmall_(Bits(1 - kCapitalGoingOn)), inSmallCapital_(Bits(kCapitalInSmallWord)),
          inSmallSmall_(Bits(1 - kCapitalInSmallWord)), mixed_(Bits(0.5)) {}

    float Cost(unsigned char original, Kind kind) {
        const bool capital = kind == Kind::Capital;
        if (kind == Kind::Other) {
            EndWord();
            if (original == '.' || original == '!' || original == '?') {
                sentenceEnded_ = true;
            }
            return 0;
        }
        float cost;
        if (letters_ == 0) {
            if (shouting_) {
                cost = capital ? shoutCapital_ : shoutSmall_;
            } else if (sentenceEnded_) {
                cost = capital ? sentenceCapital_ : sentenceSmall_;
            } else {
                cost = capital ? wordCapital_ : wordSmall_;
            }
            allCapitals_ = capital;
            wordAmongCapitals_ = shouting_;
        } else if (letters_ == 1 && allCapitals_ && !wordAmongCapitals_) {
            cost = capital ? secondCapital_ : secondSmall_;
        } else if (allCapitals_) {
            cost = capital ? onCapital_ : onSmall_;
        } else if (allSmallAfterFirst_) {
            cost = capital ? inSmallCapital_ : inSmallSmall_;
        } else {
            cost = mixed_;
        }
        if (letters_ > 0) {
            allSmallAfterFirst_ = allSmallAfterFirst_ && !capital;
            allCapitals_ = allCapitals_ && capital;
        } else {
            allSmallAfterFirst_ = true;
        }
        ++letters_;
        sentenceEnded_ = false;
        return cost;
    }

    void EndWord() {
        if (letters_ >= 2) {
            shouting_ = allCapitals_;
        } else if (letters_ == 1) {
            shouting_ = shouting_ && allCapitals_;
        }
        letters_ = 0;
    }

private:
    float sentenceCapital_, sentenceSmall_, wordCapital_, wordSmall_, shoutCapital_, shoutSmall_;
    float secondCapital_, secondSmall_, onCapital_, onSmall_, inSmallCapital_, inSmallSmall_;
    float mixed_; // a word already in mixed case: either is as likely
    unsigned letters_ = 0;
    bool allCapitals_ = false;
    bool allSmallAfterFirst_ = true;
    bool shouting_ = false;          // the last word was in capitals
    bool wordAmongCapitals_ = false; // and so this one started after one
    bool sentenceEnded_ = true;      // a text most often starts with a sentence
};

struct LanguageBits {
    double swedish = 0;
    double english = 0;
};

// What a control in the shifted text costs under a step back: it was either a control of the
// original, rare in prose, or a character above 32 that the shift carried down to it, which
// the step back names. Steps that carry whole ranges of letters down leave many such controls,
// and which controls they are still tells the step.
// The carried character's case counts as any letter's does.
float ControlCost(const ProseModel& model, unsigned first, unsigned second, unsigned char carried,
                  float caseCost) {
    const double fromCarried =
        carried > kBoundary
            ? std::exp2(-model.Cost(first, second, LetterTable().small[carried]) - caseCost)
            : 0;
    return static_cast<float>(-std::log2(kControlInProse + fromCarried));
}

// What each character costs, in bits, in numbers or a hex dump; see the odds above.
const std::array<float, 256>& DataCosts() {
    static const std::array<float, 256> costs = [] {
        std::array<float, 256> table{};
        const float other = Bits((1 - kDigitShare - kNumberSignShare) / kPlainAlphabet);
        table.fill(other);
        for (unsigned b = 0; b <= kBoundary; ++b) {
            table[b] = kCarriedDownCost;
        }
        for (unsigned char digit = '0'; digit <= '9'; ++digit) {
            table[digit] = Bits(kDigitShare / kDigits);
        }
        for (const char sign : kNumberSigns) {
            table[static_cast<unsigned char>(sign)] =
                Bits(kNumberSignShare / static_cast<double>(kNumberSigns.size()));
        }
        return table;
    }();
    return costs;
}

// The sorts of the two bytes before the next, as the prose model knows them.
struct Context {
    unsigned first = ProseModel::kBoundarySort;
    unsigned second = ProseModel::kBoundarySort;

    void Push(unsigned sort) {
        first = second;
        second = sort;
    }
};

// What a text turned back by `step` costs as prose, in bits. With `numbersAside`, a word may
// also be read as numbers (a table before the notes, a time in a notice), whichever costs less:
// the step is then told by the prose around them, however many they are.
LanguageBits Rate(std::string_view sample, std::int32_t step, bool numbersAside) {
    const ProseModel& swedish = ProseModel::Swedish();
    const ProseModel& english = ProseModel::English();
    std::array<unsigned char, 256> turned{};
    for (unsigned b = 0; b < 256; ++b) {
        turned[b] = ShiftByte(static_cast<unsigned char>(b), step);
    }
    const Letters& letters = LetterTable();
    const std::array<float, 256>& dataCost = DataCosts();
    LetterCase letterCase;
    LanguageBits cost;
    LanguageBits word;
    double wordAsNumbers = kNumbersAmongWordsBits;
    const auto endWord = [&] {
        cost.swedish += numbersAside ? std::min(word.swedish, wordAsNumbers) : word.swedish;
        cost.english += numbersAside ? std::min(word.english, wordAsNumbers) : word.english;
        word = {};
        wordAsNumbers = kNumbersAmongWordsBits;
    };
    Context context;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsBlank(byte)) {
            // Where a word ends tells as much as its letters: blanks stay under every step, and
            // the letters before them must make a word's end.
            if (context.second != ProseModel::kBoundarySort) {
                word.swedish += swedish.EndCost(context.first, context.second);
                word.english += english.EndCost(context.first, context.second);
                context.Push(ProseModel::kBoundarySort);
            }
            letterCase.EndWord();
            endWord();
            continue;
        }
        if (byte <= kBoundary) {
            const auto carried = static_cast<unsigned char>(byte + step);
            float caseCost = 0;
            if (carried > kBoundary) {
                caseCost = letterCase.Cost(carried, letters.kind[carried]);
            } else {
                letterCase.EndWord();
            }
            word.swedish += ControlCost(swedish, context.first, context.second, carried, caseCost);
            word.english += ControlCost(english, context.first, context.second, carried, caseCost);
            wordAsNumbers += dataCost[carried];
            context.Push(carried > kBoundary ? ProseModel::Sort(letters.small[carried])
                                             : ProseModel::kBoundarySort);
            continue;
        }
        const unsigned char original = turned[byte];
        if (original <= kBoundary) {
            word.swedish += kCarriedDownCost;
            word.english += kCarriedDownCost;
            wordAsNumbers += kCarriedDownCost;
            context.Push(ProseModel::kBoundarySort);
            letterCase.EndWord();
            continue;
        }
        const unsigned char small = letters.small[original];
        const float caseCost = letterCase.Cost(original, letters.kind[original]);
        word.swedish += swedish.Cost(context.first, context.second, small) + caseCost;
        word.english += english.Cost(context.first, context.second, small) + caseCost;
        wordAsNumbers += dataCost[original];
        context.Push(ProseModel::Sort(small));
    }
    endWord();
    return {-cost.swedish, -cost.english};
}

// The bits a text's characters cost when each is told only by how often it has occurred in the
// text so far: the measure of a text that is no prose, such as numbers or a hex dump.
double PlainBits(std::string_view sample) {
    std::array<double, 256> seen{};
    double count = 0;
    double bits = 0;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsBlank(byte)) {
            continue;
        }
        bits -= std::log2((seen[byte] + 0.5) / (count + 0.5 * kPlainAlphabet));
        seen[byte] += 1;
        count += 1;
    }
    return -bits;
}

// How likely the text turned back by a step is as numbers or a hex dump.
double DataBits(const std::array<double, 256>& histogram, std::int32_t step) {
    const std::array<float, 256>& cost = DataCosts();
    double bits = 0;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (histogram[b] == 0 || IsBlank(byte)) {
            continue;
        }
        // A control stands for the character the shift carried down to it, as in Rate.
        bits += histogram[b] * cost[byte <= kBoundary ? static_cast<unsigned char>(byte + step)
                                                      : ShiftByte(byte, step)];
    }
    return -bits;
}

// What it costs to tell, after each character, whether its word ends there, when all that is
// known is how often words end.
double WordEndBits(std::string_view words) {
    double ends = 0;
    double goingOn = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (IsBlank(static_cast<unsigned char>(words[i]))) {
            continue;
        }
        const bool ending =
            i + 1 < words.size() && IsBlank(static_cast<unsigned char>(words[i + 1]));
        (ending ? ends : goingOn) += 1;
    }
    const double all = ends + goingOn;
    const auto bits = [all](double part) { return part > 0 ? -part * std::log2(part / all) : 0; };
    return bits(ends) + bits(goingOn);
}

std::size_t NonBlanks(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !IsBlank(static_cast<unsigned char>(c)); }));
}

} // namespace

double PriorBits(std::int32_t step) {
    return std::abs(step) <= kWindowStep ? kWindowBits : 0.0;
}

namespace {

// The lead, in bits, that makes one reading of `count` characters sure beside another.
double ShortTextLeadBits(std::size_t count) {
    return kNearTieBits + kShortTextBits / static_cast<double>(count);
}

double FewWordsBits(std::size_t count) {
    return kFewWordsBits / std::pow(static_cast<double>(count), 5);
}

// The lead that makes prose sure beside reading the text as something else.
double SureProseBits(std::size_t count) {
    return ShortTextLeadBits(count) + FewWordsBits(count);
}

} // namespace

double Guesses::ProseLead() const {
    if (wordCharacters == 0) {
        return -INFINITY;
    }
    // Beside the text's own frequencies prose gets a margin a character, and the plain
    // reading the best step's head start: that start is a step's, not the prose's.
    const double plain = plainBits -
                         kPlainMarginPerCharacter * static_cast<double>(wordCharacters) +
                         PriorBits(ranked.front().step);
    return proseBits - std::max(plain, dataBits);
}

bool Guesses::ClearlyNotProse() const {
    if (ranked.empty() || (characters >= kPatternLength && distinct <= kPatternCharacters)) {
        return true;
    }
    return wordCharacters == 0 || -ProseLead() >= SureProseBits(wordCharacters);
}

bool Guesses::NearTie() const {
    return CanTell() && (caseUntold || LettersUnsure());
}

bool Guesses::LettersUnsure() const {
    if (!CanTell() || ranked.size() < 2) {
        return false;
    }
    // A text mostly of words that mix letters, digits and signs is no prose to be sure of.
    if (2 * mixedWordCharacters >= wordCharacters) {
        return true;
    }
    // Whatever the text, the best of 256 readings is likelier than a reading taken at random;
    // prose must lead by that choice as well (random passwords are read as words by a step or
    // two).
    if (ProseLead() - kStepChoiceBits < SureProseBits(wordCharacters)) {
        return true;
    }
    const double otherWords = FewWordsBits(characters);
    const double bestOwn = ranked[0].bits - PriorBits(ranked[0].step);
    double others = 0; // the other steps' likelihood beside the best's
    for (std::size_t i = 1; i < ranked.size(); ++i) {
        const std::int32_t apart = std::abs(ranked[i].step - ranked[0].step);
        const bool otherCase = apart == 32 || apart == 256 - 32;
        // The same letters in the other case leave the letters sure.
        if (otherCase && caseUntold) {
            continue;
        }
        // Between a step and the one 32 places on the head start decides nothing: a text in
        // capitals shifted past the window's steps reads almost as well in small letters by a
        // window step, and only its few signs tell the two apart ("KOM HIT!" and "kom hitA"),
        // which the text must then do by as much as the head start would have.
        if (otherCase && bestOwn - (ranked[i].bits - PriorBits(ranked[i].step)) < kWindowBits) {
            return true;
        }
        others += std::exp2(ranked[i].bits - ranked[0].bits + (otherCase ? 0 : otherWords));
    }
    return -std::log2(others) < ShortTextLeadBits(characters);
}

double Guesses::Score(const StepGuess& guess) const {
    return characters == 0 ? 0 : guess.bits / static_cast<double>(characters);
}

namespace {

// The words of a sample that are at least half letters when turned back by a step, a space
// after each: the words of prose, with their signs ("t.ex.", "(se", "DU?"), but no number,
// no run of signs ("!!!???...") and no sign with a letter or two among them. A word that the
// sample cuts off at its end gets no space, as it may go on.
std::string Words(std::string_view sample, std::int32_t step) {
    const Letters& letters = LetterTable();
    std::string words;
    std::size_t start = 0;
    std::size_t letterCount = 0;
    for (std::size_t i = 0; i <= sample.size(); ++i) {
        const auto byte = i < sample.size() ? static_cast<unsigned char>(sample[i]) : ' ';
        if (IsBlank(byte)) {
            const std::size_t length = i - start;
            if (letterCount > 0 && 2 * letterCount >= length) {
                words.append(sample.substr(start, length));
                if (i < sample.size()) {
                    words.push_back(' ');
                }
            }
            start = i + 1;
            letterCount = 0;
            continue;
        }
        const auto original =
            byte <= kBoundary ? static_cast<unsigned char>(byte + step) : ShiftByte(byte, step);
        letterCount += letters.kind[original] != Kind::Other ? 1 : 0;
    }
    return words;
}

// The sample's words, each once, where it first comes, a space after each that ends.
std::string DistinctWords(std::string_view sample) {
    std::unordered_set<std::string_view> seen;
    std::string words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= sample.size(); ++i) {
        if (i < sample.size() && !IsBlank(static_cast<unsigned char>(sample[i]))) {
            continue;
        }
        if (i > start && seen.insert(sample.substr(start, i - start)).second) {
            words.append(sample.substr(start, i - start));
            // A word that the sample's end cuts stays without its end, as the model reads it.
            if (i < sample.size()) {
                words.push_back(' ');
            }
        }
        start = i + 1;
    }
    return words;
}

// Whether the text turned back by `step` is letters alone in one case, which turned back by
// `other` are the same letters in the other case.
bool SameLettersInOtherCase(std::string_view text, std::int32_t step, std::int32_t other) {
    const Letters& letters = LetterTable();
    bool capitals = false;
    bool small = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsBlank(byte)) {
            continue;
        }
        // A control stands for the character the shift carried down to it, as in Rate.
        const bool carried = byte <= kBoundary;
        const unsigned char original =
            carried ? static_cast<unsigned char>(byte + step) : ShiftByte(byte, step);
        const unsigned char twin =
            carried ? static_cast<unsigned char>(byte + other) : ShiftByte(byte, other);
        if (letters.kind[original] == Kind::Other || letters.kind[twin] == Kind::Other ||
            letters.kind[original] == letters.kind[twin] ||
            letters.small[original] != letters.small[twin]) {
            return false;
        }
        capitals = capitals || letters.kind[original] == Kind::Capital;
        small = small || letters.kind[original] == Kind::Small;
    }
    return capitals != small;
}

// How many characters of the words (as Words gives them, a space after each) are in words that
// mix letters with digits or signs inside them, or turn to capitals inside: two or more places
// where a digit meets a letter, a small letter is followed by a capital, or a sign stands between
// letters. Passwords and keys are made of such words; prose has few ("t.ex.",
// "e-post" and "iPhone" have one each).
constexpr std::string_view kJoiners = "./_-':";

std::size_t MixedWordCharacters(std::string_view words, std::int32_t step) {
    const Letters& letters = LetterTable();
    std::size_t mixed = 0;
    std::size_t start = 0;
    for (std::size_t end = 0; end <= words.size(); ++end) {
        if (end < words.size() && words[end] != ' ') {
            continue;
        }
        enum class Sort { Letter, Digit, Sign };
        std::vector<Sort> sorts;
        std::vector<Kind> kinds;
        std::vector<unsigned char> originals;
        for (std::size_t i = start; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(words[i]);
            const unsigned char original =
                byte <= kBoundary ? static_cast<unsigned char>(byte + step) : ShiftByte(byte, step);
            originals.push_back(original);
            kinds.push_back(letters.kind[original]);
            sorts.push_back(kinds.back() != Kind::Other          ? Sort::Letter
                            : original >= '0' && original <= '9' ? Sort::Digit
                                                                 : Sort::Sign);
        }
        const auto lastLetter = std::find(sorts.rbegin(), sorts.rend(), Sort::Letter);
        const std::size_t lettersEnd = static_cast<std::size_t>(sorts.rend() - lastLetter);
        std::size_t breaks = 0;
        bool letterBefore = !sorts.empty() && sorts[0] == Sort::Letter;
        for (std::size_t i = 1; i < sorts.size(); ++i) {
            const bool digitByLetter = (sorts[i] == Sort::Digit && sorts[i - 1] == Sort::Letter) ||
                                       (sorts[i] == Sort::Letter && sorts[i - 1] == Sort::Digit);
            const bool capitalInside = kinds[i - 1] == Kind::Small && kinds[i] == Kind::Capital;
            // A sign with letters before and after it in the word, other than those that join
            // the parts of paths, names and abbreviations ("/usr/local", "o.s.v.", "don't").
            const bool signsBetween =
                sorts[i] == Sort::Sign && letterBefore && i < lettersEnd &&
                kJoiners.find(static_cast<char>(originals[i])) == std::string_view::npos;
            breaks += (digitByLetter || capitalInside || signsBetween) ? 1 : 0;
            letterBefore = letterBefore || sorts[i] == Sort::Letter;
        }
        mixed += breaks >= 2 ? sorts.size() : 0;
        start = end + 1;
    }
    return mixed;
}

// A step as --gissa names it, from -128 to 127, however far past either end `step` lies.
std::int32_t Wrapped(std::int32_t step) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(step));
}

} // namespace

Guesses GuessSteps(std::string_view whole) {
    const std::string distinct = DistinctWords(whole);
    const std::string_view sample = distinct;
    Guesses guesses;
    guesses.characters = NonBlanks(sample);
    std::array<bool, 256> seen{};
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (!IsBlank(byte) && !seen[byte]) {
            seen[byte] = true;
            ++guesses.distinct;
        }
    }
    for (std::int32_t step = -128; step <= 127; ++step) {
        const LanguageBits bits = Rate(sample, step, true);
        guesses.ranked.push_back({step, std::max(bits.swedish, bits.english) + PriorBits(step)});
    }
    std::stable_sort(guesses.ranked.begin(), guesses.ranked.end(),
                     [](const StepGuess& a, const StepGuess& b) {
                         if (a.bits != b.bits) {
                             return a.bits > b.bits;
                         }
                         return std::abs(a.step) < std::abs(b.step);
                     });

    const std::int32_t best = guesses.ranked.front().step;
    for (const std::int32_t other : {Wrapped(best + kOtherCase), Wrapped(best - kOtherCase)}) {
        if (!guesses.caseUntold && SameLettersInOtherCase(sample, best, other)) {
            guesses.caseUntold = true;
            guesses.caseTwin = other;
        }
    }
    const std::string words = Words(sample, best);
    guesses.wordCharacters = NonBlanks(words);
    guesses.mixedWordCharacters = MixedWordCharacters(words, best);
    // Whether the words are prose does not hang on their case: a text in capitals is read as
    // well in small letters, by the step 32 places on, and the likelier of the two counts.
    for (const std::int32_t twin : {best, best + kOtherCase, best - kOtherCase}) {
        const LanguageBits bits = Rate(words, static_cast<std::int8_t>(twin), false);
        guesses.proseBits =
            std::max(guesses.proseBits, std::max(bits.swedish, bits.english) + PriorBits(best));
    }
    // The prose model tells where its words end as well; the readings as no prose must tell it
    // too, and know no more of it than how often words end.
    const double ends = WordEndBits(words);
    guesses.plainBits = PlainBits(words) - ends;
    std::array<double, 256> histogram{};
    for (const char c : words) {
        histogram[static_cast<unsigned char>(c)] += 1;
    }
    for (std::int32_t step = -128; step <= 127; ++step) {
        guesses.dataBits =
            std::max(guesses.dataBits, DataBits(histogram, step) + PriorBits(step) - ends);
    }
    return guesses;
}

} // namespace vridomat::cli
