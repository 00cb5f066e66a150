// SPDX-License-Identifier: GPL-3.0-or-later
// The guess of the step that turns a shifted text back, for --gissa.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vridomat::cli {

struct StepGuess {
    std::int32_t step; // the step that turns the text back, from -128 to 127
    double bits;       // log2-likelihood of the text so turned back, as Swedish or English prose
};

struct Guesses {
    std::vector<StepGuess> ranked; // all 256 steps, the likeliest first
    std::size_t characters = 0;    // the characters the ranking rests on: all but blanks
    std::size_t distinct = 0;      // how many different ones there are
    // Whether the text is prose is judged on its words, as the best step turns them back: the
    // ones at least half letters. Numbers, tables and signs between them are left out, so that
    // a table before the notes does not drown them, and a text of signs alone is no prose.
    std::size_t wordCharacters = 0; // the characters of those words
    // Those of words that mix letters with digits and signs inside them, as passwords do.
    std::size_t mixedWordCharacters = 0;
    double proseBits = -INFINITY; // their log2-likelihood as prose, by the best step
    double plainBits = 0;         // what they cost when told only by how often each occurs in them
    double dataBits = -INFINITY;  // the likeliest reading of them as numbers or a hex dump
    // A text of letters alone, all capitals or all small letters, reads as the same letters in
    // the other case by the step 32 places away, and nothing in it tells the two apart: not
    // even the window's head start, since capitals shifted past the window are byte for byte
    // small letters shifted by a window step.
    bool caseUntold = false;
    std::int32_t caseTwin = 0; // then the step that reads them in the other case

    // Blanks (spaces, tabs, line breaks) are the same under every step: with nothing else there
    // is nothing to tell the steps apart. Nor can a step be told when even the best turns the
    // text into something clearly other than prose: random bytes, one or two characters over
    // and over, numbers, signs without a letter.
    bool CanTell() const { return characters > 0 && !ClearlyNotProse(); }
    bool ClearlyNotProse() const;
    // The best step is less than four times as likely as all the others together, or than
    // reading the text as no prose: a short text reads as several words almost equally well,
    // and each of them takes a share. Also when the letters' case is untold.
    bool NearTie() const;
    // The same, but for the step 32 places on when the two differ only in the letters' case:
    // whether even the letters the best step gives are unsure.
    bool LettersUnsure() const;
    // A step's log2-likelihood per character; higher is better.
    double Score(const StepGuess& guess) const;

private:
    // How much likelier the best step's prose is than the likeliest reading as no prose, in bits.
    double ProseLead() const;
};

// The head start of a step, in bits.
double PriorBits(std::int32_t step);

// Rates every step by how much a sample of Windows-1252 text, turned back by it, looks like
// Swedish or English prose (whichever fits better), character by character. A word that comes
// again tells nothing new of the step ("nej nej nej" is read as "rin rin rin" just as well as
// "nej" alone is read as "rin"), so each word is rated once, where it first comes.
Guesses GuessSteps(std::string_view sample);

} // namespace vridomat::cli
