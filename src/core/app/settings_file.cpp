#include "core/app/settings_file.h"

#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Decodes the file's bytes. Files are UTF-8; an older file in the Chinese code page (GBK)
// is read as such and written back as UTF-8. A stray undecodable byte costs only its own
// character (a replacement character), never the whole file.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // GBK text read as UTF-8 fails on nearly every Chinese character; UTF-8 text with a
    // damaged byte still decodes most of its Chinese characters.
    const auto count = [](const QString& t, auto predicate) {
        return std::count_if(t.cbegin(), t.cend(), predicate);
    };
    const auto replaced = count(text, [](QChar c) { return c == QChar::ReplacementCharacter; });
    const auto decodedWide =
        count(text, [](QChar c) { return c.unicode() > 0x7F && c != QChar::ReplacementCharacter; });
    if (decodedWide > replaced)
        return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? gbk.decode(bytes) : text;
}

// Opens the file for reading: -1 with errno set when it cannot be opened.
int openForReading(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// The lines of the file open as `fd`, which is closed; nothing when it cannot be read.
std::optional<QStringList> readLines(int fd) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines of the file; nothing when it exists but cannot be read, so that a write never
// replaces a file it could not read. Only "no such file" means an empty file: while another
// program replaces the file it may look absent to an existence test, never to open().
std::optional<QStringList> readLines(const QString& path) {
    const int fd = openForReading(path);
    if (fd < 0)
        return errno == ENOENT ? std::optional<QStringList>(QStringList()) : std::nullopt;
    return readLines(fd);
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool keyMatches(const QString& line, const QString& key, QString* value) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    if (line.left(eq).trimmed() != key)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Another program may be changing the file at the same moment: without the lock, both would
// read the same old lines and the later save would drop the other's change. The lock is the
// kernel's, on a file beside the settings that is left in place: taking it writes nothing to
// the disk (a lock file made and removed for each save cost two disk syncs), and it ends with
// the process that holds it, so a program that crashed never leaves the settings locked.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
        // As long as another program takes to save, and no longer: one that hangs holding the
        // lock costs this program a save, not its window.
        constexpr int patienceMs = 5000;
        constexpr int stepMs = 2;
        for (int waited = 0; fd_ >= 0 && waited <= patienceMs; waited += stepMs) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            // A file system without locks (NFS mounted without its lock service) is saved to
            // without the lock: refusing would leave every setting unsaved there.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            ::usleep(stepMs * 1000);
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Which file is open and how it stands: a save puts a new file in place, and any other
// change moves its size or its times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

std::optional<FileStamp> stampOf(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

} // namespace

struct SettingsFile::ReadCache {
    QMutex mutex;
    std::optional<FileStamp> stamp;
    QStringList lines;
};

SettingsFile::SettingsFile(QString path)
    : path_(std::move(path)), cache_(std::make_shared<ReadCache>()) {}

QStringList SettingsFile::currentLines() const {
    // Opened before it is stamped, so that a file shared over the network is asked anew (a
    // name's attributes alone may come from the client's cache), and stamped before it is read:
    // a change made while it is read gives it another stamp, and the next read reads it again.
    const int fd = openForReading(path_);
    const std::optional<FileStamp> stamp = fd >= 0 ? stampOf(fd) : std::nullopt;
    const QMutexLocker lock(&cache_->mutex);
    if (stamp && cache_->stamp == stamp) {
        ::close(fd);
        return cache_->lines;
    }
    const std::optional<QStringList> lines = fd >= 0 ? readLines(fd) : std::nullopt;
    cache_->stamp = lines ? stamp : std::nullopt;
    cache_->lines = lines.value_or(QStringList());
    return cache_->lines;
}

QString SettingsFile::read(const QString& section, const QString& key) const {
    bool inSection = false;
    for (const QString& line : currentLines()) {
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            inSection = name == section;
            continue;
        }
        QString value;
        if (inSection && keyMatches(line, key, &value))
            return value;
    }
    return {};
}

bool SettingsFile::write(const QString& section, const QString& key, const QString& value) const {
    // A line break or a bracket in the wrong place would change the file's structure.
    const auto breaksLine = [](const QString& text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    };
    if (section.isEmpty() || key.isEmpty() || breaksLine(section) || breaksLine(key) ||
        breaksLine(value) || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')))
        return false;
    const WriteLock lock(path_ + QStringLiteral(".lock"));
    if (!lock.held())
        return false;
    const std::optional<QStringList> existing = readLines(path_);
    if (!existing)
        return false;
    QStringList lines = *existing;
    const QString entry = key + QLatin1Char('=') + value;

    qsizetype sectionStart = -1;
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i]);
        if (name.isNull())
            continue;
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (name == section)
            sectionStart = i;
    }

    if (sectionStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        bool replaced = false;
        qsizetype lastContent = sectionStart;
        for (qsizetype i = sectionStart + 1; i < sectionEnd; ++i) {
            if (keyMatches(lines[i], key, nullptr)) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                lastContent = i;
        }
        if (!replaced)
            lines.insert(lastContent + 1, entry);
    }

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk fails the flush, not the write into the buffer; committing then would put
    // an empty or cut file in place of the settings.
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // It may hold the keys of the program's secrets.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
