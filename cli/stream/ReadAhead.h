// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file's chunks, read ahead on another thread.
#pragma once

#include "files/Files.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace vridomat::cli {

// Reads a regular file on a thread of its own, a few chunks ahead of the chunk being worked on:
// copying the next chunk out of the page cache then runs on another core while this one is
// shifted and written. Where no thread can be started, the chunks are read when asked for.
class ReadAhead {
public:
    explicit ReadAhead(InputFile& input);
    // Stops the reader and waits for it: a read of a regular file does not wait on anyone.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk, valid until the next call; empty at the end. A read that failed throws
    // its FileError here, after the chunks before it.
    std::span<char> Next();

private:
    struct Slot {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        bool full = false;
        std::exception_ptr error;
    };

    void ReadAll();
    // Reads the next chunk into `slot`; true while the input goes on.
    bool Fill(Slot& slot);

    InputFile& input_;
    std::array<Slot, 4> slots_;
    std::size_t next_ = 0;   // the slot Next() hands out
    bool handedOut_ = false; // the slot before next_ is in the caller's hands
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread reader_;
};

} // namespace vridomat::cli
