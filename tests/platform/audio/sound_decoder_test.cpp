// Sound files read into samples: WAVE and Ogg Vorbis, and the files that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/OggFile.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/WavFile.h"
#include "platform/device/Log.h"
#include "tests/platform/audio/SoundWorld.h"
#if TOVANEST_WITH_OGG_WRITER
#include "tools/make_sounds/OggWriter.h"
#endif

namespace platform::testing {
namespace {

// A WAVE file of `frames` frames with the given format, each sample at half scale.
std::string Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
    std::string data;
    // Whole bytes per sample. For the refused 12-bit case the division gives 1, so the data stays
    // short while the header still says 12.
    const uint32_t width = bits / 8u;
    for (uint32_t i = 0; i < frames * channels; ++i) {
        // Format 3 is floating point in a WAVE header and 1 is plain PCM. A float sample is always
        // written as 4 bytes, so callers pass 32 bits with it.
        if (format == 3) {
            const float half = 0.5f;
            data.append(reinterpret_cast<const char*>(&half), 4);
        } else if (bits == 8) {
            // 8-bit WAVE samples are unsigned with silence at 128, so half scale is 128 + 64 =
            // 192.
            data.push_back(static_cast<char>(192));
        } else {
            // Wider samples are signed and little-endian: zero low bytes, then 0x40 on top. For 16
            // bits that is 0x4000, or 16384 of 32768.
            for (uint32_t b = 0; b + 1 < width; ++b) data.push_back(0);
            data.push_back(0x40);
        }
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the samples. For 16-bit stereo at 44100 Hz a frame takes 4
    // bytes and a second 176400.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(format) + u16(channels) +
           u32(rate) + u32(rate * channels * width) + u16(static_cast<uint16_t>(channels * width)) + u16(bits) + "data" +
           u32(static_cast<uint32_t>(data.size())) + data;
}

TEST(SoundDecoderTest, WaveFilesDecodeToTheirLengthRateAndLevel) {
    struct Case {
        uint16_t format, channels;
        uint32_t rate;
        uint16_t bits;
    };
    const Case cases[] = {{1, 1, 22050, 16}, {1, 2, 44100, 16}, {1, 1, 8000, 8}, {1, 2, 48000, 24}, {1, 1, 32000, 32}, {3, 2, 44100, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        // A quarter second in whole frames: 22050 / 4 gives 5512, slightly less than 0.25 s, which
        // is why the length below is allowed one frame of error.
        const SoundData s = SoundDecoder::decode(Wave(c.format, c.channels, c.rate, c.bits, c.rate / 4), "clip");
        EXPECT_EQ(s.rate, static_cast<int>(c.rate));
        EXPECT_EQ(s.channels, c.channels);
        EXPECT_EQ(s.frames(), c.rate / 4);
        EXPECT_NEAR(s.seconds(), 0.25, 1.0 / c.rate);
        // Every sample was written at half scale, so the last one shows that decoding stayed
        // aligned to the end and scaled this width correctly.
        EXPECT_NEAR(s.samples.back(), 0.5f, 0.001f);
    }
}

TEST(SoundDecoderTest, AWaveFileWrittenReadsBackTheSameSound) {
    const SoundData tone = Tone(0.1, 440.0, 0.5f, 22050, 2);
    auto back = WavFile::decode(WavFile::encode(tone));
    ASSERT_TRUE(back);
    // Equal sizes are asserted first because the loop indexes both buffers. The tolerance of
    // 1/16384 is two steps of a 16-bit sample.
    ASSERT_EQ(back->samples.size(), tone.samples.size());
    for (size_t i = 0; i < tone.samples.size(); ++i) ASSERT_NEAR(back->samples[i], tone.samples[i], 1.0f / 16384);
}

#if TOVANEST_WITH_OGG_WRITER
TEST(SoundDecoderTest, OggVorbisFilesDecodeToTheirLengthAndRate) {
    struct Case {
        int rate, channels;
        double seconds;
    };
    const Case cases[] = {{44100, 2, 1.0}, {22050, 1, 0.3}, {48000, 1, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const SoundData tone = Tone(c.seconds, 440.0, 0.5f, c.rate, c.channels);
        const std::string ogg = tovanest::sounds::OggWriter::encode(tone);
        ASSERT_FALSE(ogg.empty());
        const SoundData s = SoundDecoder::decode(ogg, "music");
        EXPECT_EQ(s.rate, c.rate);
        EXPECT_EQ(s.channels, c.channels);
        // Vorbis is lossy, so the samples are not compared one by one. The frame count must still
        // match exactly, for instance 6615 for 0.3 s at 22050 Hz, and the loudest sample must stay
        // near the tone's level.
        EXPECT_EQ(s.frames(), tone.frames());
        float loudest = 0.0f;
        for (float v : s.samples) loudest = std::max(loudest, std::fabs(v));
        EXPECT_NEAR(loudest, 0.5f, 0.05f);
    }
}
#endif

TEST(SoundDecoderTest, BadOrTruncatedFilesAreALoggedErrorAndASilentSound) {
    // 2205 mono 16-bit frames make 4410 data bytes after a 44-byte header. Cutting 100 bytes
    // leaves the header promising more than there is, and cutting at 30 ends inside the fmt chunk.
    const std::string wave = Wave(1, 1, 22050, 16, 2205);
    std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not a sound", "hello, this is text"},
        {"a WAVE cut inside its data", wave.substr(0, wave.size() - 100)},
        {"a WAVE cut inside its header", wave.substr(0, 30)},
        {"a WAVE of 6 channels", Wave(1, 6, 22050, 16, 10)},
        {"a WAVE of 12-bit samples", Wave(1, 1, 22050, 12, 10)},
        {"a WAVE at 0 Hz", Wave(1, 1, 0, 16, 10)},
        {"Ogg magic and nothing else", "OggS\0\0\0\0garbage"},
    };
#if TOVANEST_WITH_OGG_WRITER
    const std::string ogg = tovanest::sounds::OggWriter::encode(Tone(1.0, 440.0, 0.5f, 22050, 1));
    cases.push_back({"an Ogg cut in half", ogg.substr(0, ogg.size() / 2)});
    cases.push_back({"an Ogg cut inside its headers", ogg.substr(0, 60)});
    std::string damaged = ogg;
    // Overwrites 200 bytes a third of the way in and keeps the file's length, so the damage lies
    // in the content and not in a missing end.
    for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 200; ++i) damaged[i] = static_cast<char>(i * 7);
    cases.push_back({"an Ogg with a damaged page", damaged});
#endif
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        Log::setCapture(true);
        // The log is emptied for each case, so an error from an earlier file cannot pass for this
        // one's.
        Log::clear();
        const SoundData s = SoundDecoder::decode(bytes, "sound_x");
        // A file that is readable in part must give no frames at all, not the part before the
        // fault.
        EXPECT_EQ(s.frames(), 0);
        EXPECT_TRUE(Log::contains(LogLevel::Error, "sound_x")) << "no error logged";
    }
}

}  // namespace
}  // namespace platform::testing
