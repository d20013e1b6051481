#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <future>

// A ZIP file of deflated entries, the container of an Excel workbook. A large entry is made
// in blocks, each made and compressed on the thread pool while the next is being made, and
// written in the order the blocks were given: the blocks are independent deflate streams
// joined at byte boundaries, so the entry reads back as one stream.
//
// An entry, and the whole archive, must stay below 4 GiB: the ZIP64 extensions are not
// written (a worksheet of the most rows Excel holds is far smaller), and close() fails
// for a larger one.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path);
    ~ZipArchive(); // waits for blocks still being made; the file is left as it is

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // A small entry, compressed at once.
    void add(const QString& name, QByteArrayView data);

    void begin(const QString& name);
    // The next block of the current entry: made by make() on a pool thread, compressed there,
    // and written once every block before it has been.
    void appendLater(std::function<QByteArray()> make);
    void append(QByteArray data);
    void end();

    // Writes the directory and closes the file; false when anything failed on the way.
    bool close();
    // Waits for the blocks under way and closes the file without finishing it.
    void abandon();

private:
    struct Block {
        QByteArray deflated;
        quint32 crc = 0;
        qint64 size = 0;
        bool ok = false;
    };
    struct Entry {
        QByteArray name;
        qint64 offset = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
    };

    static Block deflate(QByteArrayView data, bool last);
    void writeBlock(const Block& block);
    void writeOldestPending();
    void waitForPending();
    void finishEntry();
    void write(QByteArrayView bytes);

    QFile file_;
    bool ok_ = false;
    QList<Entry> entries_;
    Entry current_;
    std::deque<std::future<Block>> pending_;
    std::size_t mostPending_;
};
