// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a regular file ahead on a thread of its own, so that reading runs beside writing.
#include "stream/ReadAhead.h"

#include <algorithm>
#include <csignal>
#include <sched.h>
#include <system_error>
#include <utility>

namespace vridomat::cli {

namespace {

// Whether this process may run on more than one processor: where it may not, a thread of its
// own would only take turns with this one, and each turn costs a switch.
bool MayRunOnTwoProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
}

} // namespace

ReadAhead::ReadAhead(InputFile& input, Work work, std::size_t room)
    : input_(input), work_(std::move(work)) {
    for (Slot& slot : slots_) {
        slot.bytes = std::make_unique_for_overwrite<char[]>(kChunkSize);
        slot.room.reserve(room);
    }
    if (!MayRunOnTwoProcessors()) {
        return;
    }
    // The reader takes no signals, so that SIGINT and the others reach the main thread, whose
    // clean-up removes the temporary file.
    sigset_t all{};
    sigset_t old{};
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        reader_ = std::thread(&ReadAhead::ReadAll, this);
    } catch (const std::system_error&) {
        // No thread (a process limit, say): Next() reads itself, as on one processor.
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

ReadAhead::~ReadAhead() {
    if (reader_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        reader_.join();
    }
}

bool ReadAhead::Fill(Slot& slot) {
    slot.worked = {};
    try {
        slot.size = input_.Read(slot.bytes.get(), kChunkSize);
        if (slot.size > 0) {
            slot.worked = work_({slot.bytes.get(), slot.size}, slot.room);
        }
    } catch (...) {
        slot.size = 0;
        slot.error = std::current_exception();
    }
    return slot.size > 0 && !slot.worked.last;
}

void ReadAhead::ReadAll() {
    for (std::size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !slot.full; });
            if (stop_) {
                return;
            }
        }
        const bool more = Fill(slot);
        bool wake = !more;
        {
            const std::lock_guard lock(mutex_);
            slot.full = true;
            wake = wake || std::ranges::count_if(slots_, [](const Slot& s) { return s.full; }) >=
                               kChunksPerWake;
        }
        if (wake) {
            changed_.notify_all();
        }
        if (!more) {
            return;
        }
    }
}

std::span<char> ReadAhead::Next() {
    if (!reader_.joinable()) {
        Slot& slot = slots_[0];
        Fill(slot);
        if (slot.error) {
            std::rethrow_exception(slot.error);
        }
        last_ = 0;
        return {slot.bytes.get(), slot.size};
    }
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        // The caller is done with the chunk handed out last; the reader may fill it again.
        slots_[(next_ + slots_.size() - 1) % slots_.size()].full = false;
        changed_.notify_all();
    }
    Slot& slot = slots_[next_];
    changed_.wait(lock, [&] { return slot.full; });
    if (slot.error) {
        std::rethrow_exception(slot.error);
    }
    if (slot.size == 0) {
        return {};
    }
    last_ = next_;
    next_ = (next_ + 1) % slots_.size();
    handedOut_ = true;
    return {slot.bytes.get(), slot.size};
}

const ReadAhead::Worked& ReadAhead::WorkedOnLast() const {
    return slots_[last_].worked;
}

} // namespace vridomat::cli
