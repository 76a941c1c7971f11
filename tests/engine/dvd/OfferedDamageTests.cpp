// Two readers of one source meet a stretch that the last open of its media found unreadable: one tries
// it again, the other waits for that try, so that the stretch costs its tries once. The waiting reader
// still hears Stop while the try hangs on a drive's retries, and where the try ends in an exception the
// stretch is given back: the waiting reader tries it itself.

#include "DamagedTitle.h"
#include "ReadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using testdvd::BadStretch;
using testdvd::DamagedTitle;

constexpr std::int64_t kOfferedTitleBlocks = 4000;
constexpr std::int64_t kOfferedTitleUnit = 200;
constexpr BadStretch kOfferedStretch{1000, 1100};

// A source's record offered the stretch, as a source opened anew on the same media is.
std::shared_ptr<dvd::DamageRecord> OfferedRecord() {
    dvd::DamageRecord before;
    before.Note(0, kOfferedStretch.First, kOfferedStretch.End);
    auto record = std::make_shared<dvd::DamageRecord>();
    record->Offer(before);
    return record;
}

std::unique_ptr<DamagedTitle> OfferedReader(const std::shared_ptr<dvd::DamageRecord>& Record) {
    dvd::TitlePlaces places;
    places.Record = Record;
    return std::make_unique<DamagedTitle>(kOfferedTitleBlocks, kOfferedTitleUnit, true,
                                          std::vector<BadStretch>{kOfferedStretch},
                                          std::vector<std::int64_t>{0}, places);
}

TEST(OfferedDamageTest, AReaderWaitingForAnothersTryHearsStopAndOutlivesItsException) {
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "the waiting reader stopped" : "the try throwing");
        const auto record = OfferedRecord();
        auto trying = OfferedReader(record);
        auto waiting = OfferedReader(record);
        // The trying reader's read of the stretch hangs on the drive, then its driver throws.
        testdvd::ReadGate drive;
        trying->Watch = [&drive](std::int64_t First, int Count) -> int {
            if (First + Count <= kOfferedStretch.First || First >= kOfferedStretch.End) return Count;
            drive.Hang();
            throw std::runtime_error("the drive's driver failed");
        };
        // The waiting reader asks whether it is to stop while it waits for the other's try.
        std::atomic<bool> asked{false}, stop{false};
        waiting->StopWhen([&] {
            asked = true;
            asked.notify_all();
            return stop.load();
        });
        std::vector<std::uint8_t> tryingBuffer(std::size_t(dvd::kEccBlocks) * dvd::kBlockSize);
        std::vector<std::uint8_t> waitingBuffer(tryingBuffer.size());
        std::exception_ptr thrown;
        std::thread tryingThread([&] {
            try {
                trying->ReadAt(kOfferedStretch.First, tryingBuffer.data(), int(dvd::kEccBlocks));
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        {
            std::unique_lock lock(drive.Lock);
            drive.Changed.wait(lock, [&drive] { return drive.Entered; });
        }
        int waited = 0;
        std::thread waitingThread([&] {
            waited = waiting->ReadAt(kOfferedStretch.First, waitingBuffer.data(), int(dvd::kEccBlocks));
        });
        asked.wait(false);
        if (stopped) {
            // Heard while the other's read still hangs.
            stop = true;
            waitingThread.join();
            EXPECT_EQ(waited, -1);
            EXPECT_FALSE(drive.WasReleased());
            drive.Release();
            tryingThread.join();
        } else {
            drive.Release();
            tryingThread.join();
            waitingThread.join();
            // The stretch given back, the waiting reader tried it: still unreadable, at both ends.
            EXPECT_EQ(waited, 0);
            EXPECT_EQ(waiting->FailedReads(), 2);
            EXPECT_EQ(waiting->Damage()->UnreadableAt(kOfferedStretch.First),
                      std::make_pair(kOfferedStretch.First, kOfferedStretch.End));
        }
        EXPECT_TRUE(thrown);
    }
}

} // namespace
