#pragma once
// A source whose title readers show every read to the test: what a read in order is given to read
// into and where a read by index reads before they read, and how many blocks each read, in order or by index,
// delivered. The blocks before ReadableFrom can be made unreadable, as if the title's file were gone there,
// and those from ZeroedFirst to ZeroedEnd read as zeros, as if that stretch of the file had been zeroed.

#include "engine/dvd/DvdSource.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace testdvd {

// A read walked away from (a run or a preview that ended in the middle of one) goes on through its
// reader on the reading thread after the run, even after the test: what the readers touch is theirs,
// and the test's callbacks, which reach into the test, are called no more once the source is gone.
class WatchedSource final : public dvd::Source {
public:
    struct Watch {
        std::function<void(const std::uint8_t* Buffer, int Count)> BeforeRead; // reads in order only
        std::function<void(int Blocks)> Delivered;
        std::int64_t ReadableFrom = 0;
        std::int64_t ZeroedFirst = 0;
        std::int64_t ZeroedEnd = 0;
        std::function<void(std::int64_t Block, int Count)> BeforeReadAt{}; // reads by index only
    };

    WatchedSource(dvd::Source& Real, Watch Watcher)
        : FReal(Real), FShared(std::make_shared<Shared>(std::move(Watcher))) {}
    // Waits for a callback in the middle of its call (a read held at a gate the test lets go).
    ~WatchedSource() override {
        std::unique_lock lock(FShared->Lock);
        FShared->Gone = true;
        EXPECT_TRUE(FShared->Idle.wait_for(lock, testing_support::kStateDeadline, [this] {
            return FShared->Calling == 0;
        })) << "a read's callback did not return";
    }
    WatchedSource(const WatchedSource&) = delete;
    WatchedSource& operator=(const WatchedSource&) = delete;

    int TitleCount() const override { return FReal.TitleCount(); }
    const DVDTitleInfo& TitleInfo(int Title) const override { return FReal.TitleInfo(Title); }
    const dvd::TitleStreams& Streams(int Title) const override { return FReal.Streams(Title); }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        auto reader = FReal.OpenTitle(Title, Angle);
        return reader ? std::make_unique<Reader>(std::move(reader), FShared) : nullptr;
    }

private:
    // The watch, shared by the source and its readers.
    struct Shared {
        explicit Shared(Watch W) : Watcher(std::move(W)) {}
        // Calls Callback while the source lives; the source waits for the call to end before it goes.
        template <typename... TArgs>
        void Call(const std::function<void(TArgs...)>& Callback, std::type_identity_t<TArgs>... Args) {
            if (!Callback) return;
            {
                std::lock_guard lock(Lock);
                if (Gone) return;
                ++Calling;
            }
            Callback(Args...);
            std::lock_guard lock(Lock);
            if (--Calling == 0) Idle.notify_all();
        }

        const Watch Watcher;
        std::mutex Lock;
        std::condition_variable Idle;
        bool Gone = false;
        int Calling = 0;
    };

    class Reader final : public dvd::TitleReader {
    public:
        Reader(std::unique_ptr<dvd::TitleReader> Real, std::shared_ptr<Shared> State)
            : FReal(std::move(Real)), FShared(std::move(State)), FWatch(FShared->Watcher) {}
        int Read(std::uint8_t* Buffer, int Count) override {
            FShared->Call(FWatch.BeforeRead, Buffer, Count);
            if (FReal->BlocksRead() < FWatch.ReadableFrom) return Delivered(-1);
            const int read = FReal->Read(Buffer, Count);
            return Delivered(Zero(FReal->BlocksRead() - std::max(read, 0), Buffer, read));
        }
        int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) override {
            FShared->Call(FWatch.BeforeReadAt, Block, Count);
            if (Block < FWatch.ReadableFrom) return Delivered(-1);
            return Delivered(Zero(Block, Buffer, FReal->ReadAt(Block, Buffer, Count)));
        }
        bool SeekTo(std::int64_t Block) override { return FReal->SeekTo(Block); }
        std::int64_t TotalBlocks() const override { return FReal->TotalBlocks(); }
        std::int64_t BlocksRead() const override { return FReal->BlocksRead(); }
        const std::vector<std::int64_t>& ChapterStarts() const override { return FReal->ChapterStarts(); }
        const dvd::TitleMap& Map() const override { return FReal->Map(); }

    private:
        // Zeroes what of the Read blocks from First on lies in the zeroed stretch.
        int Zero(std::int64_t First, std::uint8_t* Buffer, int Read) const {
            const std::int64_t from = std::max(First, FWatch.ZeroedFirst);
            const std::int64_t end = std::min(First + std::max(Read, 0), FWatch.ZeroedEnd);
            if (from < end)
                std::fill(Buffer + (from - First) * dvd::kBlockSize, Buffer + (end - First) * dvd::kBlockSize,
                          0);
            return Read;
        }
        int Delivered(int Read) {
            FShared->Call(FWatch.Delivered, std::max(Read, 0));
            return Read;
        }
        std::unique_ptr<dvd::TitleReader> FReal;
        std::shared_ptr<Shared> FShared;
        const Watch& FWatch; // FShared's
    };

    dvd::Source& FReal;
    std::shared_ptr<Shared> FShared;
};

// The engine's view of a source the test keeps: a read left behind by a closed preview or run still
// reads through it after the engine let its source go.
class SourceRef final : public dvd::Source {
public:
    explicit SourceRef(dvd::Source& Real) : FReal(Real) {}
    int TitleCount() const override { return FReal.TitleCount(); }
    const DVDTitleInfo& TitleInfo(int Title) const override { return FReal.TitleInfo(Title); }
    const dvd::TitleStreams& Streams(int Title) const override { return FReal.Streams(Title); }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        return FReal.OpenTitle(Title, Angle);
    }

private:
    dvd::Source& FReal;
};

} // namespace testdvd
