// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 fast path, written once over vectors of any width and built per instruction set.
#pragma once

#include "shift.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Written with GCC's vector extensions, which GCC and Clang compile for whatever instruction set
// the function it is inlined into is built for: Kernels.cpp builds it once for the build's own
// target and once for each wider set the processor may have, and picks one at start.
namespace vridomat::cli::blocks {

template <std::size_t N> struct Vector {
    typedef unsigned char Bytes __attribute__((vector_size(N)));

    [[gnu::always_inline]] static Bytes Load(const char* from) {
        Bytes v;
        std::memcpy(&v, from, N);
        return v;
    }
    [[gnu::always_inline]] static void Store(char* to, Bytes v) { std::memcpy(to, &v, N); }
    // A comparison gives all ones in each lane where it holds; as bytes again, for the masks.
    template <typename Mask> [[gnu::always_inline]] static Bytes AsBytes(Mask mask) {
        return reinterpret_cast<Bytes>(mask);
    }
    typedef signed char SignedBytes __attribute__((vector_size(N)));
    [[gnu::always_inline]] static SignedBytes Signed(Bytes v) {
        return reinterpret_cast<SignedBytes>(v);
    }
    [[gnu::always_inline]] static Bytes Select(Bytes mask, Bytes yes, Bytes no) {
        return (yes & mask) | (no & ~mask);
    }
    // The lane of the first byte that is not zero, or N.
    [[gnu::always_inline]] static std::size_t FirstSet(Bytes mask) {
        std::uint64_t words[N / 8];
        std::memcpy(words, &mask, N);
        for (std::size_t i = 0; i < N / 8; ++i) {
            if (words[i] != 0) {
                const auto bit = static_cast<std::size_t>(std::endian::native == std::endian::little
                                                              ? std::countr_zero(words[i])
                                                              : std::countl_zero(words[i]));
                return 8 * i + bit / 8;
            }
        }
        return N;
    }
    // Whether any byte is not zero: the halves are merged down to sixteen bytes.
    [[gnu::always_inline]] static bool Any(Bytes mask) {
        if constexpr (N > 16) {
            typename Vector<N / 2>::Bytes low, high;
            std::memcpy(&low, &mask, N / 2);
            std::memcpy(&high, reinterpret_cast<const char*>(&mask) + N / 2, N / 2);
            return Vector<N / 2>::Any(low | high);
        } else {
            std::uint64_t words[2];
            std::memcpy(words, &mask, 16);
            return (words[0] | words[1]) != 0;
        }
    }
};

// Whether the byte at `at` must continue a character begun before it, by the three bytes
// before it.
inline bool Continues(const char* bytes, std::size_t at) {
    const auto before = [&](std::ptrdiff_t back) {
        return static_cast<unsigned char>(bytes[static_cast<std::ptrdiff_t>(at) - back]);
    };
    return before(1) >= 0xC0 || before(2) >= 0xE0 || before(3) >= 0xF0;
}

// Shifts the block of N bytes from `in` into `out`, N bytes, and returns how many of them come
// before the first that the reader must take (see ShiftBlocks), or N. The byte after the block
// and the three before it are read too.
template <std::size_t N>
[[gnu::always_inline]] inline std::size_t ShiftBlock(const char* in, char* out,
                                                     unsigned char delta) {
    using V = Vector<N>;
    using Bytes = typename V::Bytes;
    const Bytes v = V::Load(in);
    const Bytes before1 = V::Load(in - 1);
    const Bytes before3 = V::Load(in - 3);
    const Bytes continuation = V::AsBytes((v & 0xC0) == 0x80);
    // UTF-8's rules, each byte by the three before it: a continuation byte exactly where a
    // lead calls for one, and no lead that only an overlong form begins (C0, C1).
    Bytes expected = V::AsBytes(before1 >= 0xC0);
    Bytes wrong = V::AsBytes((v & 0xFE) == 0xC0);
    // ASCII from 33 on takes the step and must stay ASCII (as signed bytes, those past it
    // are below zero).
    const Bytes moves = V::AsBytes(V::Signed(v) > 32);
    const Bytes ascii = v + (moves & delta);
    wrong |= moves & V::AsBytes(V::Signed(ascii) < 0);
    Bytes shifted = V::Select(moves, ascii, v);
    // A Latin-1 letter, C2 or C3 and a continuation byte: its code point is its Windows-1252
    // byte, which takes the step and must stay from A0 to FF; the C1 controls, U+0080 to
    // U+009F, are the reader's. Its continuation byte is worked out from the lead before it,
    // its lead from the continuation byte after it.
    const Bytes letterLead = V::AsBytes((v & 0xFE) == 0xC2);
    const Bytes letterEnd = V::AsBytes((before1 & 0xFE) == 0xC2) & continuation;
    const auto shiftLetters = [&]() __attribute__((always_inline)) {
        const Bytes after = V::Load(in + 1);
        const Bytes endMoved = static_cast<Bytes>(((before1 & 1) << 6) | (v & 0x3F) | 0x80) + delta;
        const Bytes leadMoved = static_cast<Bytes>(((v & 1) << 6) | (after & 0x3F) | 0x80) + delta;
        wrong |= letterEnd & (V::AsBytes(endMoved < 0xA0) |
                              (V::AsBytes(before1 == 0xC2) & V::AsBytes(v < 0xA0)));
        shifted = V::Select(letterEnd, (endMoved & 0x3F) | 0x80,
                            V::Select(letterLead, 0xC0 | (leadMoved >> 6), shifted));
    };
    // Blocks of ASCII and the characters up to U+00FF (of a Swedish text, say) need no more;
    // in other scripts the Latin-1 letters are few, and looked for first.
    if (!V::Any(V::AsBytes(v >= 0xC4) | V::AsBytes(before3 >= 0xC4))) {
        shiftLetters();
    } else {
        if (V::Any(letterLead | letterEnd)) {
            shiftLetters();
        }
        // The characters past U+00FF that Windows-1252 holds, by their lead and the byte
        // after it, are the reader's too: Œ œ Š š Ÿ Ž ž, ƒ, ˆ ˜ here, the rest below.
        const Bytes c5 = V::AsBytes(before1 == 0xC5);
        const Bytes c6 = V::AsBytes(before1 == 0xC6);
        const Bytes cb = V::AsBytes(before1 == 0xCB);
        if (V::Any(c5 | c6 | cb)) {
            wrong |= c5 & (V::AsBytes(static_cast<Bytes>(v - 0x92) <= 1) |
                           V::AsBytes(static_cast<Bytes>(v - 0xA0) <= 1) | V::AsBytes(v == 0xB8) |
                           V::AsBytes(static_cast<Bytes>(v - 0xBD) <= 1));
            wrong |= (c6 & V::AsBytes(v == 0x92)) |
                     (cb & (V::AsBytes(v == 0x86) | V::AsBytes(v == 0x9C)));
        }
        // Past the two-byte characters (Cyrillic, Greek, Polish need no more): no overlong
        // or surrogate form by the byte after the lead, and from E2 80, E2 82 and E2 84 (the
        // quotes, the dashes, € and ™, with some neighbours the reader then keeps as they
        // are) the reader's.
        if (V::Any(V::AsBytes(v >= 0xE0) | V::AsBytes(before3 >= 0xE0))) {
            const Bytes before2 = V::Load(in - 2);
            expected |= V::AsBytes(before2 >= 0xE0);
            wrong |= (V::AsBytes(before1 == 0xE0) & V::AsBytes(v < 0xA0)) |
                     (V::AsBytes(before1 == 0xED) & V::AsBytes(v >= 0xA0)) |
                     (V::AsBytes(before1 == 0xE2) & V::AsBytes((v & 0xF9) == 0x80));
            // Past the three-byte characters (Chinese needs no more): no lead of a code
            // point past U+10FFFF either.
            if (V::Any(V::AsBytes(v >= 0xF0) | V::AsBytes(before3 >= 0xF0))) {
                expected |= V::AsBytes(before3 >= 0xF0);
                wrong |= V::AsBytes(v >= 0xF5) |
                         (V::AsBytes(before1 == 0xF0) & V::AsBytes(v < 0x90)) |
                         (V::AsBytes(before1 == 0xF4) & V::AsBytes(v >= 0x90));
            }
        }
    }
    wrong |= continuation ^ expected;
    V::Store(out, shifted);
    return V::Any(wrong) ? V::FirstSet(wrong) : N;
}

// Where the characters before `at` end whole: a character that runs past it is left to the
// caller.
inline std::size_t WholeCharactersTo(const char* bytes, std::size_t at) {
    while (at > 0 && Continues(bytes, at)) {
        --at;
    }
    return at;
}

// Shifts the UTF-8 text from `in` into `out` N bytes at a time while every character in a block is
// one whose shifted form is as long as it: ASCII that stays ASCII; a Latin-1 letter (U+00A0 to
// U+00FF, the same bytes in Windows-1252) that stays one; a character Windows-1252 has no byte for,
// which stays as it is. Any other character, and invalid UTF-8, is left to the caller's reader,
// which knows every rule: the work stops before it. Returns how many bytes it took, whole valid
// characters all; as many were written to `out`, which has room for all of `in`. `in` starts a
// character, after three bytes of whole characters (or of nothing that leads one).
template <std::size_t N>
[[gnu::always_inline]] inline std::size_t ShiftBlocks(const char* in, std::size_t size, char* out,
                                                      std::int32_t step) {
    const auto delta = static_cast<unsigned char>(static_cast<std::uint32_t>(step));
    std::size_t at = 0;
    // The byte after a block is read too, for a character that a block's end cuts.
    for (; at + N < size; at += N) {
        if (const std::size_t taken = ShiftBlock<N>(in + at, out + at, delta); taken < N) {
            return WholeCharactersTo(in, at + taken);
        }
    }
    // The bytes after the last whole block, from a copy with zeros after them, which are whole
    // characters: a character the end cuts stops the work before it as a wrong byte would.
    if (at < size) {
        char padded[3 + N + 1] = {};
        std::memcpy(padded, in + at - 3, 3 + size - at);
        char shifted[N];
        const std::size_t taken = std::min(ShiftBlock<N>(padded + 3, shifted, delta), size - at);
        std::memcpy(out + at, shifted, taken);
        at += taken;
    }
    return WholeCharactersTo(in, at);
}

} // namespace vridomat::cli::blocks
