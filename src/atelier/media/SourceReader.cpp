// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/media/SourceReader.h"

#include "atelier/media/MediaText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace atelier::media {
namespace {
constexpr int kIoBufferBytes = 64 * 1024;
// The demuxers of the recordings the workshop takes (FFmpeg's names): no
// playlist or other format that would open a second file or a URL.
constexpr const char* kDemuxers = "mp3,wav,flac,ogg,mov,mp4,m4a,3gp,aac,aiff,w64,matroska,webm";
// A probe this sure of the format makes a file it then cannot open a damaged
// recording rather than something else.
constexpr int kSureScore = AVPROBE_SCORE_EXTENSION;
// Progress steps: at most about 250 reports.
constexpr double kProgressStep = 1.0 / 256;

// The log level belongs to the whole process, not to one reader; call_once keeps readers opened on
// several threads from racing to set it.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Rescales in whole numbers, rounded to the nearest: 441000 ticks of 1/44100 s give 10000 ms.
qint64 toMs(int64_t value, AVRational base) {
    return av_rescale_q(value, base, AVRational{1, 1000});
}

// The end of a WAV file's sound as its header says, or -1 when it says none
// (0 and 0xFFFFFFFF are written by recorders that were cut off or stream).
qint64 wavDeclaredEnd(QFile& file, qint64 fileSize, qint64* dataStart) {
    char head[12];
    if (!file.seek(0) || file.read(head, 12) != 12 || qstrncmp(head, "RIFF", 4) != 0 ||
        qstrncmp(head + 8, "WAVE", 4) != 0)
        return -1;
    // Chunks follow the 12-byte RIFF header, each with a 4-byte name and a 4-byte little-endian
    // size. With a 16-byte "fmt " chunk first, "data" is at 12 + 8 + 16 = 36 and its sound starts
    // at 44. The count of 64 bounds the walk through a file of tiny chunks.
    qint64 at = 12;
    for (int chunks = 0; chunks < 64 && at + 8 <= fileSize; ++chunks) {
        unsigned char chunk[8];
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(chunk), 8) != 8) return -1;
        const quint32 size = quint32(chunk[4]) | quint32(chunk[5]) << 8 | quint32(chunk[6]) << 16 |
                             quint32(chunk[7]) << 24;
        if (qstrncmp(reinterpret_cast<const char*>(chunk), "data", 4) == 0) {
            if (size == 0 || size == 0xFFFFFFFFu) return -1;
            *dataStart = at + 8;
            return at + 8 + qint64(size);
        }
        // Chunks are padded to an even length: one of 15 bytes at 12 puts the next at 12 + 8 + 15
        // + 1 = 36.
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

QString formatName(const AVInputFormat* format, AVCodecID codec) {
    // The coding names the format when it is telling enough, so AAC inside an M4A reads "AAC". PCM
    // has many codec ids and is named by its container further down.
    switch (codec) {
    case AV_CODEC_ID_MP3:
        return QStringLiteral("MP3");
    case AV_CODEC_ID_FLAC:
        return QStringLiteral("FLAC");
    case AV_CODEC_ID_VORBIS:
        return QStringLiteral("Ogg Vorbis");
    case AV_CODEC_ID_OPUS:
        return QStringLiteral("Opus");
    case AV_CODEC_ID_AAC:
        return QStringLiteral("AAC");
    case AV_CODEC_ID_ALAC:
        return QStringLiteral("ALAC");
    default:
        break;
    }
    // FFmpeg can give one demuxer several names separated by commas; the first is enough to
    // recognise it.
    const QString container = QString::fromLatin1(format->name).section(QLatin1Char(','), 0, 0);
    if (container == QLatin1String("wav") || container == QLatin1String("w64"))
        return QStringLiteral("WAV");
    if (container == QLatin1String("aiff")) return QStringLiteral("AIFF");
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec);
    return descriptor ? QString::fromLatin1(descriptor->name).toUpper() : container.toUpper();
}

QString titleOf(const AVFormatContext* format, const AVStream* stream) {
    // The container's tag wins. The stream's own is tried next, as FFmpeg attaches an Ogg file's
    // comments to the stream.
    const AVDictionaryEntry* tag = av_dict_get(format->metadata, "title", nullptr, 0);
    if (!tag) tag = av_dict_get(stream->metadata, "title", nullptr, 0);
    return tag ? QString::fromUtf8(tag->value).simplified() : QString();
}

// Stands in for FFmpeg's way of opening further files. The recording itself comes through the
// reader's own I/O context and does not need it.
int refuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Converts decoded frames to interleaved float at a fixed rate and channel
// count; rebuilt when the source's own format changes in mid-stream.
class Converter {
public:
    Converter(int rate, int channels) : rate_(rate), channels_(channels) {}
    ~Converter() { swr_free(&swr_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False until configure() has succeeded once, so the first frame always leads to a
    // configuration.
    bool matches(const AVFrame* f) const {
        return swr_ && f->sample_rate == inRate_ && f->format == inFormat_ &&
               f->ch_layout.nb_channels == inChannels_;
    }
    // Freeing the old resampler discards the samples it still holds; drain it with
    // convert(nullptr) first.
    bool configure(const AVFrame* f) {
        swr_free(&swr_);
        AVChannelLayout in{};
        // Some sources give only a number of channels; the usual layout for that number is
        // assumed, stereo for two.
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, f->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
            return false;
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels_);
        const auto format = static_cast<AVSampleFormat>(f->format);
        int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, rate_, &in, format,
                                    f->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        if (r < 0) return false;
        // A downmix averages the channels: mono from stereo is (L + R) / 2.
        av_opt_set_double(swr_, "rematrix_maxval", 1.0, 0);
        if (swr_init(swr_) < 0) return false;
        inRate_ = f->sample_rate;
        inFormat_ = f->format;
        inChannels_ = f->ch_layout.nb_channels;
        return true;
    }
    // Converts `f`, or drains what the resampler holds when `f` is null.
    // Frames in `out`, or < 0.
    int convert(const AVFrame* f, std::vector<float>& out) {
        // Before the first configure() there is nothing to drain, which lets decode() ask for a
        // tail unconditionally.
        if (!swr_) return 0;
        const int in = f ? f->nb_samples : 0;
        // An upper bound that includes samples held from earlier calls. `out` is therefore longer
        // than the result, and only the returned number of frames is valid.
        const int room = swr_get_out_samples(swr_, in) + 16;
        out.resize(std::size_t(room) * std::size_t(channels_));
        auto* dst = reinterpret_cast<uint8_t*>(out.data());
        const uint8_t** src = f ? const_cast<const uint8_t**>(f->extended_data) : nullptr;
        return swr_convert(swr_, &dst, room, src, in);
    }

private:
    SwrContext* swr_ = nullptr;
    int rate_;
    int channels_;
    int inRate_ = 0;
    int inFormat_ = -1;
    int inChannels_ = 0;
};
} // namespace

// Owns the open file and the FFmpeg objects that read through it. FFmpeg keeps this object's
// address for read() and seek(), so it must stay at one place in memory while they live.
struct SourceReader::Impl {
    QString path;
    QFile file;
    qint64 fileSize = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    int stream = -1;
    qint64 exactMs = -1; // the length the header gives, when it gives one

    // The format goes before the I/O context it reads from, and being marked custom it leaves that
    // context alone. The buffer is freed through the context because FFmpeg may have replaced the
    // one allocated in open(). The file member closes last.
    ~Impl() {
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    static int read(void* opaque, uint8_t* buffer, int size) {
        auto* self = static_cast<Impl*>(opaque);
        const qint64 n = self->file.read(reinterpret_cast<char*>(buffer), size);
        if (n < 0) return AVERROR(EIO);
        // FFmpeg wants the end of the file as AVERROR_EOF, not as a read of 0 bytes.
        return n == 0 ? AVERROR_EOF : int(n);
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<Impl*>(opaque);
        // AVSEEK_FORCE is only a hint and would spoil the comparisons below. AVSEEK_SIZE asks for
        // the length and must not move the file.
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE) return self->fileSize;
        qint64 to = offset;
        if (whence == SEEK_CUR)
            to += self->file.pos();
        else if (whence == SEEK_END)
            to += self->fileSize;
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        return to >= 0 && self->file.seek(to) ? to : AVERROR(EINVAL);
    }

    // Where a file cut short stops against what its header promises, in ms;
    // false when nothing is missing.
    bool cutShort(AVStream* st, AudioInfo& info, qint64& heardMs) {
        const QString container = QString::fromLatin1(format->iformat->name);
        if (container.startsWith(QLatin1String("mov"))) {
            // The MP4 index lists every packet: the first one past the end.
            const int n = avformat_index_get_entries_count(st);
            for (int i = 0; i < n; ++i) {
                const AVIndexEntry* e = avformat_index_get_entry(st, i);
                if (e->pos + e->size > fileSize) {
                    // The time of the first missing packet, counted from the stream's own start,
                    // is how much can be heard.
                    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
                    heardMs = std::max<qint64>(0, toMs(e->timestamp - start, st->time_base));
                    return true;
                }
            }
        } else if (container == QLatin1String("wav")) {
            // Read beside FFmpeg's reader: its place in the file is put back.
            const qint64 place = file.pos();
            qint64 dataStart = 0;
            const qint64 end = wavDeclaredEnd(file, fileSize, &dataStart);
            if (!file.seek(place)) return false;
            const qint64 missing = end - fileSize;
            const qint64 data = end - dataStart;
            // Small gaps are tolerated: more than 1024 bytes and more than a fiftieth of the sound
            // must be missing. Of 10000000 bytes, 150000 missing pass and 300000 do not.
            if (end > 0 && missing > 1024 && missing * 50 > data && info.durationMs > 0) {
                // The length known so far is taken as that of the bytes present, then scaled to
                // the declared size: 60000 ms for 2000000 of 4000000 bytes becomes 120000 ms
                // expected.
                heardMs = info.durationMs;
                info.durationMs = qint64(double(info.durationMs) * double(data) /
                                         double(std::max<qint64>(1, fileSize - dataStart)));
                return true;
            }
        }
        return false;
    }
};

SourceReader::SourceReader(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SourceReader::~SourceReader() = default;

// Goes from the cheapest check to the dearest: path, file, format, streams, decoder, length. Each
// refusal leaves its message in `info` and returns null, and what was built so far is released by
// Impl. No sound is delivered before decode().
std::unique_ptr<SourceReader> SourceReader::open(const QString& path, AudioInfo& info) {
    quietLibraries();
    info = AudioInfo{};
    const QFileInfo fileInfo(path);
    if (!fileInfo.exists()) {
        info.error = text::missing(path);
        return {};
    }
    if (!fileInfo.isFile()) {
        info.error = text::notAFile(path);
        return {};
    }
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->file.setFileName(path);
    // The I/O context below has its own buffer, so QFile's would only copy the data once more.
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        info.error = text::unreadable(path);
        return {};
    }
    d->fileSize = d->file.size();
    // The buffer must come from av_malloc(), since FFmpeg may free or replace it. Until the
    // context exists it belongs to this function, hence the av_free() on failure.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    d->io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, d.get(), &Impl::read, nullptr,
                                        &Impl::seek)
                   : nullptr;
    if (!d->io) {
        av_free(buffer);
        info.error = text::unreadable(path);
        return {};
    }
    const QByteArray name = fileInfo.fileName().toUtf8();
    const AVInputFormat* input = nullptr;
    // An empty file is not probed and is refused as no recording. After a successful probe the
    // context is rewound, so opening reads from the first byte again.
    const int score = d->fileSize > 0
                          ? av_probe_input_buffer2(d->io, &input, name.constData(), nullptr, 0, 0)
                          : -1;
    if (score < 0 || !input || av_match_list(input->name, kDemuxers, ',') <= 0) {
        info.error = text::notARecording(path);
        return {};
    }
    d->format = avformat_alloc_context();
    if (!d->format) {
        info.error = text::unreadable(path);
        return {};
    }
    // Must be set before avformat_open_input(), which then reads through this context instead of
    // opening the name as a path; the name serves only as a hint.
    d->format->pb = d->io;
    d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->format->io_open = &refuseOtherFiles;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kDemuxers, 0);
    // On failure FFmpeg frees the format context and sets the pointer to null, so Impl does not
    // free it again.
    const int opened = avformat_open_input(&d->format, name.constData(), input, &options);
    av_dict_free(&options);
    if (opened < 0) {
        info.error = score >= kSureScore ? text::damaged(path) : text::notARecording(path);
        return {};
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        info.error = text::damaged(path);
        return {};
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->stream < 0) {
        // A sound stream without a decoder is told apart from a file with no sound stream, because
        // the teacher's remedy differs.
        info.error = d->stream == AVERROR_DECODER_NOT_FOUND ? text::unknownCoding(path)
                                                            : text::noSound(path);
        return {};
    }
    AVStream* st = d->format->streams[d->stream];
    const AVCodecParameters* par = st->codecpar;
    info.format = formatName(d->format->iformat, par->codec_id);
    info.title = titleOf(d->format, st);
    info.rate = par->sample_rate;
    info.channels = par->ch_layout.nb_channels;
    // The stream's own length comes first, then the container's, counted in microseconds. With
    // neither, it stays -1.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        info.durationMs = toMs(st->duration, st->time_base);
    else if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        info.durationMs = toMs(d->format->duration, AV_TIME_BASE_Q);
    // An MP3's Xing or VBRI header may lie: a length that its bytes could not
    // hold at MP3's lowest bit rate (8 kbit/s, halved for the doubt) is none.
    if (par->codec_id == AV_CODEC_ID_MP3 && info.durationMs > 0 &&
        d->fileSize * 8 < info.durationMs * 4)
        info.durationMs = -1;
    // A length worked out from the bit rate is an estimate and leaves exactMs at -1, so decode()
    // does not call a recording damaged for falling short of it. An MP3 length rejected just above
    // also ends up as -1.
    if (d->format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        d->exactMs = info.durationMs;
    if (info.rate <= 0 || info.channels <= 0) {
        info.error = text::notARecording(path);
        return {};
    }
    d->decoder = avcodec_alloc_context3(codec);
    if (!d->decoder || avcodec_parameters_to_context(d->decoder, par) < 0 ||
        avcodec_open2(d->decoder, codec, nullptr) < 0) {
        info.error = text::unknownCoding(path);
        return {};
    }
    // Packet times are in the stream's units; the decoder needs to know them to adjust times when
    // it drops samples at the start.
    d->decoder->pkt_timebase = st->time_base;
    qint64 heardMs = -1;
    // Comes after the length is set, because a cut WAV has its length scaled up here and the
    // message shows the new value.
    if (d->cutShort(st, info, heardMs)) {
        info.error = text::damaged(path, heardMs, info.durationMs);
        return {};
    }
    // An unknown length passes; decode() then applies the limit to what it hears.
    if (info.durationMs > qint64(kLongestLessonSeconds) * 1000) {
        info.error = text::tooLong(path, info.durationMs);
        return {};
    }
    // Moving the pointer leaves Impl where it is, so the address FFmpeg holds stays valid.
    std::unique_ptr<SourceReader> reader(new SourceReader(std::move(d)));
    reader->info_ = info;
    return reader;
}

// Packets are read, decoded, converted and handed to `sink` in blocks; an error from the sink
// stops the work and is returned unchanged. An empty result also means a cancel, so callers check
// cancelled(). Reading starts from the current place without rewinding, which makes a reader good
// for one pass.
QString SourceReader::decode(int rate, int channels, const TaskControl& control, const Sink& sink) {
    Impl& d = *d_;
    cancelled_ = false;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return text::unreadable(d.path);
    Converter converter(rate, channels);
    std::vector<float> out;
    double heardSeconds = 0;
    qint64 packets = 0;
    qint64 badPackets = 0;
    double reported = -1;
    bool demuxFailed = false;

    // Takes a decoded frame, or null once at the end to drain the resampler. The sink receives a
    // count of frames, not of single samples, and its data lasts only for the call, as `out` is
    // reused.
    auto deliver = [&](const AVFrame* f) -> QString {
        if (f && !converter.matches(f)) {
            // A change of format: the old resampler's tail first.
            const int tail = converter.convert(nullptr, out);
            if (tail > 0)
                if (QString e = sink(out.data(), tail); !e.isEmpty()) return e;
            if (!converter.configure(f)) return text::unknownCoding(d.path);
        }
        const int n = converter.convert(f, out);
        if (n < 0) return text::damaged(d.path);
        if (n > 0) return sink(out.data(), n);
        return {};
    };
    // One packet can give no frame or several. Emptying the decoder after each one leaves it ready
    // to accept the next.
    auto drainDecoder = [&]() -> QString {
        for (;;) {
            const int r = avcodec_receive_frame(d.decoder, frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return {};
            if (r < 0) {
                // A frame that cannot be decoded is counted and passed over; the total is judged
                // at the end.
                ++badPackets;
                return {};
            }
            if (frame->sample_rate > 0)
                heardSeconds += double(frame->nb_samples) / frame->sample_rate;
            QString e = frame->nb_samples > 0 ? deliver(frame.get()) : QString();
            av_frame_unref(frame.get());
            if (!e.isEmpty()) return e;
        }
    };

    control.report(0);
    for (bool end = false; !end;) {
        if (control.cancelled()) {
            cancelled_ = true;
            return {};
        }
        const int r = av_read_frame(d.format, packet.get());
        if (r == AVERROR_EOF) {
            end = true;
            // A null packet tells the decoder that the input has ended, so the drain below yields
            // the frames it was still holding.
            avcodec_send_packet(d.decoder, nullptr);
        } else if (r < 0) {
            demuxFailed = true;
            break;
        } else {
            const bool ours = packet->stream_index == d.stream;
            if (ours) {
                ++packets;
                const int sent = avcodec_send_packet(d.decoder, packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN)) ++badPackets;
            }
            av_packet_unref(packet.get());
            // Packets of other streams, such as a cover picture, are released and skipped.
            if (!ours) continue;
        }
        if (QString e = drainDecoder(); !e.isEmpty()) return e;
        // Progress follows the bytes read, not the time, so it works when the length is unknown.
        const double share =
            d.fileSize > 0 ? std::clamp(double(avio_tell(d.io)) / double(d.fileSize), 0.0, 1.0) : 0;
        if (share >= reported + kProgressStep) {
            reported = share;
            control.report(share);
        }
        // Catches recordings whose header gave no length or too short a one. With one second of
        // grace, decoding stops past 5401 seconds.
        if (heardSeconds * 1000 > double(kLongestLessonSeconds) * 1000 + 1000)
            return text::tooLong(d.path, qint64(heardSeconds * 1000));
    }
    // The resampler's last samples; without them the end of the recording would be clipped.
    if (QString e = deliver(nullptr); !e.isEmpty()) return e;

    const qint64 heardMs = qint64(heardSeconds * 1000);
    const qint64 expectedMs = d.exactMs;
    // The shortfall allowed is half a second or a fiftieth, whichever is greater: a header of 10 s
    // needs 9.5 s heard, one of 600 s needs 588 s.
    const bool shortOfHeader =
        expectedMs > 0 && heardMs < expectedMs - std::max<qint64>(500, expectedMs / 50);
    if (demuxFailed || shortOfHeader)
        return text::damaged(d.path, heardMs, shortOfHeader ? expectedMs : info_.durationMs);
    // A few damaged frames are skipped, as players do; more is a broken file.
    if (heardMs == 0 && badPackets == 0) return text::noSound(d.path);
    // Both bounds must be passed, more than 8 bad packets and more than one in twenty: of 1000
    // packets, 50 are tolerated and 51 are not. The floor of 8 spares short recordings.
    if (heardMs == 0 || (badPackets > 8 && badPackets * 20 > packets))
        return text::damaged(d.path, heardMs, info_.durationMs);
    // Reached only on success, so a full bar is not reported here for a refused or cancelled
    // recording.
    if (reported < 1) control.report(1);
    return {};
}

} // namespace atelier::media
