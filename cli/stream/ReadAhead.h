// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file's chunks, read ahead on another thread.
#pragma once

#include "files/Files.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace vridomat::cli {

// Reads a regular file on a thread of its own, a few chunks ahead of the chunk being worked on:
// copying the next chunk out of the page cache (and the work on it, where there is some) then
// runs on another core while this one writes. Where the process may run on one processor only,
// or no thread can be started, the chunks are read and worked on when asked for.
class ReadAhead {
public:
    // The text that work on a chunk gave, written into `room`; `last` when no chunk after it is
    // to be read (the text is invalid there).
    struct Worked {
        std::string_view text;
        bool last = false;
        std::uint64_t tally = 0; // what the work counted in the text, where it counts
    };
    // Work done on each chunk by the reading thread as soon as it is read, in the order of the
    // chunks: the shift, done while the chunk is still in that core's cache, which would
    // otherwise be fetched from it again.
    using Work = std::function<Worked(std::span<char> chunk, std::string& room)>;

    // `room`: the bytes the work may write for a chunk, held from the start, so that the memory a
    // run takes does not grow with the file.
    ReadAhead(InputFile& input, Work work, std::size_t room);
    // Stops the reader and waits for it: a read of a regular file does not wait on anyone.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk, valid until the next call; empty at the end. A read that failed throws
    // its FileError here, after the chunks before it.
    std::span<char> Next();
    // What `work` gave for the chunk Next() handed out last, valid as long as that chunk.
    const Worked& WorkedOnLast() const;

private:
    struct Slot {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        bool full = false;
        std::exception_ptr error;
        std::string room;
        Worked worked;
    };

    void ReadAll();
    // Reads the next chunk into `slot` and works on it; true while the input goes on and the
    // work asks for more.
    bool Fill(Slot& slot);

    // The reader wakes the thread that takes the chunks once this many wait, or the input has
    // ended: where both threads share one core, each wake is a switch between them.
    static constexpr std::ptrdiff_t kChunksPerWake = 2;

    InputFile& input_;
    Work work_;
    std::array<Slot, 4> slots_;
    std::size_t next_ = 0;   // the slot Next() hands out
    std::size_t last_ = 0;   // the slot it handed out last
    bool handedOut_ = false; // the slot before next_ is in the caller's hands
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread reader_;
};

} // namespace vridomat::cli
