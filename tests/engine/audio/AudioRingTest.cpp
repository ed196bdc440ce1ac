/*
 * Checks that AudioRing hands back stereo frames complete and in order, first on one thread with
 * partial writes, then with a producer thread against a reading test thread. Both tests feed it
 * numbered frames from Frames, so a lost, repeated or swapped frame shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/audio/AudioRing.h"

namespace engine {
namespace {

// Frame i is the pair (from + i, -(from + i)), so the sign tells the channels apart: Frames(3, 2)
// gives 3, -3, 4, -4.
std::vector<float> Frames(float from, size_t count) {
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) {
    out.push_back(from + float(i));
    out.push_back(-(from + float(i)));
  }
  return out;
}

TEST(AudioRing, KeepsOrderAcrossTheWrapAndNeverOverfills) {
  AudioRing ring(6, 2);  // rounds up to 8 frames
  ASSERT_EQ(ring.capacity(), 8u);
  float next = 0, expect = 0;
  std::vector<float> out(16);
  // Uneven writes and reads walk the indexes round the end several times.
  for (int round = 0; round < 20; ++round) {
    size_t want = size_t(round % 5) + 2;
    auto in = Frames(next, want);
    size_t wrote = ring.Write(in.data(), want);
    EXPECT_LE(ring.Available(), ring.capacity());
    // Advances only by what was accepted, so frames refused by a full ring are offered again next
    // round and the sequence has no gaps.
    next += float(wrote);
    size_t got = ring.Read(out.data(), size_t(round % 3) + 1);
    for (size_t i = 0; i < got; ++i) {
      ASSERT_EQ(out[2 * i], expect) << "round " << round;
      ASSERT_EQ(out[2 * i + 1], -expect);
      ++expect;
    }
  }
  auto big = Frames(next, 20);
  size_t room = ring.capacity() - ring.Available();
  EXPECT_EQ(ring.Write(big.data(), 20), room) << "a write takes only what fits";
  EXPECT_EQ(ring.Available(), ring.capacity());
  EXPECT_EQ(ring.Read(out.data(), 8), 8u);
  EXPECT_EQ(ring.Read(out.data(), 8), 0u) << "an empty ring gives nothing";
}

// The device thread reads while the frame loop writes: every frame arrives once, in order.
TEST(AudioRing, OneWriterOneReaderAcrossThreads) {
  AudioRing ring(256, 2);
  constexpr size_t TOTAL = 200000;
  std::thread producer([&] {
    size_t sent = 0;
    while (sent < TOTAL) {
      size_t n = std::min<size_t>(97, TOTAL - sent);
      auto in = Frames(float(sent), n);
      sent += ring.Write(in.data(), n);
      if (sent < TOTAL) std::this_thread::yield();
    }
  });
  size_t received = 0;
  // Collected in a flag because a failing ASSERT would return before join, and destroying a
  // joinable std::thread terminates the program.
  bool inOrder = true;
  std::vector<float> out(2 * 64);
  while (received < TOTAL) {
    size_t got = ring.Read(out.data(), 64);
    for (size_t i = 0; i < got; ++i)
      inOrder =
          inOrder && out[2 * i] == float(received + i) && out[2 * i + 1] == -float(received + i);
    received += got;
    if (got == 0) std::this_thread::yield();
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ring.Available(), 0u);
}

}  // namespace
}  // namespace engine
