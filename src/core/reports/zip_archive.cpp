#include "core/reports/zip_archive.h"

#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace {

constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint16 versionNeeded = 20; // deflate
constexpr quint16 deflated = 8;
constexpr quint16 dosTime = 0;
constexpr quint16 dosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01, as the spreadsheet writers
// The offset of the CRC in a local header, where it and the sizes are written once known.
constexpr qint64 localCrcOffset = 14;
// 0xFFFFFFFF itself would tell a reader to look for the ZIP64 record.
constexpr qint64 tooLarge = std::numeric_limits<quint32>::max();

// Speed before size: a worksheet's markup repeats itself so much that the fastest level
// already keeps about an eighth of it, and most of the export's time would otherwise be here.
constexpr int level = Z_BEST_SPEED;

constexpr int mostBlocksUnderWay = 24;

class LittleEndian {
public:
    LittleEndian& u16(quint16 v) {
        bytes_.append(char(v & 0xff)).append(char(v >> 8));
        return *this;
    }
    LittleEndian& u32(quint32 v) { return u16(quint16(v & 0xffff)).u16(quint16(v >> 16)); }
    LittleEndian& raw(QByteArrayView v) {
        bytes_.append(v);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace

ZipArchive::ZipArchive(const QString& path)
    : file_(path),
      // Enough blocks under way to keep every thread busy, and on a machine of many cores no
      // more than a few dozen megabytes of them.
      mostPending_(std::size_t(
          std::clamp(2 * QThreadPool::globalInstance()->maxThreadCount(), 2, mostBlocksUnderWay))) {
    ok_ = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

ZipArchive::~ZipArchive() {
    waitForPending();
}

void ZipArchive::waitForPending() {
    for (std::future<Block>& block : pending_)
        if (block.valid())
            block.wait();
    pending_.clear();
}

ZipArchive::Block ZipArchive::deflate(QByteArrayView data, bool last) {
    Block block;
    block.size = data.size();
    block.crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()),
                              uInt(data.size())));
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return block;
    // The bound holds for a finished stream; a flushed one adds an empty stored block.
    block.deflated.resize(qsizetype(deflateBound(&stream, uLong(data.size())) + 16));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(block.deflated.data());
    stream.avail_out = uInt(block.deflated.size());
    // A block other than the last ends on a byte boundary without closing the stream, so the
    // next block's own stream carries on from it.
    const int result = ::deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    block.ok = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    block.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return block;
}

void ZipArchive::write(QByteArrayView bytes) {
    if (ok_ && file_.write(bytes.data(), bytes.size()) != bytes.size())
        ok_ = false;
}

void ZipArchive::add(const QString& name, QByteArrayView data) {
    begin(name);
    writeBlock(deflate(data, true));
    finishEntry();
}

void ZipArchive::begin(const QString& name) {
    current_ = {};
    current_.name = name.toUtf8();
    current_.offset = file_.pos();
    // The CRC and the sizes are written over the zeros when the entry ends.
    write(LittleEndian()
              .u32(localHeaderSignature)
              .u16(versionNeeded)
              .u16(0)
              .u16(deflated)
              .u16(dosTime)
              .u16(dosDate)
              .u32(0)
              .u32(0)
              .u32(0)
              .u16(quint16(current_.name.size()))
              .u16(0)
              .raw(current_.name)
              .bytes());
}

void ZipArchive::writeBlock(const Block& block) {
    if (!block.ok)
        ok_ = false;
    write(block.deflated);
    current_.crc = quint32(crc32_combine(current_.crc, block.crc, z_off_t(block.size)));
    current_.compressedSize += block.deflated.size();
    current_.size += block.size;
}

void ZipArchive::writeOldestPending() {
    std::future<Block> oldest = std::move(pending_.front());
    pending_.pop_front();
    try {
        writeBlock(oldest.get());
    } catch (const std::exception&) {
        // A block that could not be made (no memory for it): the archive fails, the program
        // goes on.
        ok_ = false;
    }
}

void ZipArchive::appendLater(std::function<QByteArray()> make) {
    while (pending_.size() >= mostPending_)
        writeOldestPending();
    auto task = std::make_shared<std::packaged_task<Block()>>(
        [make = std::move(make)] { return deflate(make(), false); });
    pending_.push_back(task->get_future());
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

void ZipArchive::append(QByteArray data) {
    appendLater([data = std::move(data)] { return data; });
}

void ZipArchive::end() {
    while (!pending_.empty())
        writeOldestPending();
    writeBlock(deflate({}, true));
    finishEntry();
}

void ZipArchive::finishEntry() {
    entries_.append(current_);
    current_ = {};
    const Entry& entry = entries_.last();
    if (!ok_ || entry.size >= tooLarge || entry.compressedSize >= tooLarge) {
        ok_ = false;
        return;
    }
    const qint64 end = file_.pos();
    ok_ = file_.seek(entry.offset + localCrcOffset);
    write(LittleEndian()
              .u32(entry.crc)
              .u32(quint32(entry.compressedSize))
              .u32(quint32(entry.size))
              .bytes());
    ok_ = ok_ && file_.seek(end);
}

bool ZipArchive::close() {
    const qint64 directoryOffset = file_.pos();
    LittleEndian directory;
    for (const Entry& entry : entries_)
        directory.u32(centralHeaderSignature)
            .u16(versionNeeded)
            .u16(versionNeeded)
            .u16(0)
            .u16(deflated)
            .u16(dosTime)
            .u16(dosDate)
            .u32(entry.crc)
            .u32(quint32(entry.compressedSize))
            .u32(quint32(entry.size))
            .u16(quint16(entry.name.size()))
            .u16(0)
            .u16(0)
            .u16(0)
            .u16(0)
            .u32(0)
            .u32(quint32(entry.offset))
            .raw(entry.name);
    write(directory.bytes());
    if (directoryOffset >= tooLarge || entries_.size() > 0xffff)
        ok_ = false;
    write(LittleEndian()
              .u32(endOfDirectorySignature)
              .u16(0)
              .u16(0)
              .u16(quint16(entries_.size()))
              .u16(quint16(entries_.size()))
              .u32(quint32(directory.bytes().size()))
              .u32(quint32(directoryOffset))
              .u16(0)
              .bytes());
    ok_ = ok_ && file_.flush();
    file_.close();
    return ok_ && file_.error() == QFileDevice::NoError;
}

void ZipArchive::abandon() {
    waitForPending();
    file_.close();
    ok_ = false;
}
