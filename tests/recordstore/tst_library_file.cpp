// The check that keeps a damaged libkalmir.so from being mapped: damaged copies of
// the real library, each written to a file of its own.

#include "recordstore/library_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>
#include <link.h>

namespace {

QByteArray realLibrary() {
    QFile file(QStringLiteral(KALMIR_LIBRARY_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ElfW(Ehdr) * headerOf(QByteArray& bytes) {
    return reinterpret_cast<ElfW(Ehdr)*>(bytes.data());
}

// The first program header of the given type.
ElfW(Phdr) * segmentOf(QByteArray& bytes, uint32_t type) {
    ElfW(Ehdr)* header = headerOf(bytes);
    auto* segments = reinterpret_cast<ElfW(Phdr)*>(bytes.data() + header->e_phoff);
    for (int i = 0; i < header->e_phnum; ++i)
        if (segments[i].p_type == type)
            return &segments[i];
    return nullptr;
}

enum class Damage {
    None,
    CutTo50000Bytes,
    CutToTheHeader,
    CutInTheProgramHeaders,
    Empty,
    Text,
    LoadSegmentBeyondTheEnd,
    DynamicSegmentBeyondTheEnd,
    ProgramHeadersBeyondTheEnd,
    OtherClass,
    Executable,
};

bool damage(QByteArray& bytes, Damage kind) {
    switch (kind) {
    case Damage::None:
        return true;
    case Damage::CutTo50000Bytes:
        bytes.truncate(50000);
        return true;
    case Damage::CutToTheHeader:
        bytes.truncate(sizeof(ElfW(Ehdr)));
        return true;
    case Damage::CutInTheProgramHeaders:
        bytes.truncate(static_cast<int>(headerOf(bytes)->e_phoff + sizeof(ElfW(Phdr)) + 8));
        return true;
    case Damage::Empty:
        bytes.clear();
        return true;
    case Damage::Text:
        bytes = "INPUT(libkalmir.so.1)\n";
        return true;
    case Damage::LoadSegmentBeyondTheEnd: {
        ElfW(Phdr)* load = segmentOf(bytes, PT_LOAD);
        if (!load)
            return false;
        load->p_offset = static_cast<ElfW(Off)>(bytes.size()) - load->p_filesz + 4096;
        return true;
    }
    case Damage::DynamicSegmentBeyondTheEnd: {
        ElfW(Phdr)* dynamic = segmentOf(bytes, PT_DYNAMIC);
        if (!dynamic)
            return false;
        dynamic->p_filesz = ~ElfW(Xword){0} - 16; // also overflows offset + size
        return true;
    }
    case Damage::ProgramHeadersBeyondTheEnd:
        headerOf(bytes)->e_phnum = 0xfff0;
        return true;
    case Damage::OtherClass:
        headerOf(bytes)->e_ident[EI_CLASS] = static_cast<unsigned char>(
            headerOf(bytes)->e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64);
        return true;
    case Damage::Executable:
        headerOf(bytes)->e_type = ET_EXEC;
        return true;
    }
    return false;
}

} // namespace

class LibraryFileTest : public QObject {
    Q_OBJECT

private slots:
    void acceptsOnlyAWholeLibrary_data() {
        QTest::addColumn<Damage>("kind");
        QTest::addColumn<bool>("whole");
        QTest::newRow("the real library") << Damage::None << true;
        QTest::newRow("its first 50,000 bytes") << Damage::CutTo50000Bytes << false;
        QTest::newRow("the ELF header only") << Damage::CutToTheHeader << false;
        QTest::newRow("cut inside the program headers") << Damage::CutInTheProgramHeaders << false;
        QTest::newRow("empty file") << Damage::Empty << false;
        QTest::newRow("linker script text") << Damage::Text << false;
        QTest::newRow("a loaded segment past the end") << Damage::LoadSegmentBeyondTheEnd << false;
        QTest::newRow("dynamic segment size overflowing")
            << Damage::DynamicSegmentBeyondTheEnd << false;
        QTest::newRow("program header count past the end")
            << Damage::ProgramHeadersBeyondTheEnd << false;
        QTest::newRow("the other ELF class") << Damage::OtherClass << false;
        QTest::newRow("an executable, not a library") << Damage::Executable << false;
    }

    void acceptsOnlyAWholeLibrary() {
        QFETCH(Damage, kind);
        QFETCH(bool, whole);
        QByteArray bytes = realLibrary();
        QVERIFY(bytes.size() > 50000);
        QVERIFY(damage(bytes, kind));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libkalmir.so"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(IsWholeElfFile(path.toStdString()), whole);
    }

    void missingFileOrDirectoryIsNotALibrary() {
        QTemporaryDir dir;
        QVERIFY(!IsWholeElfFile(dir.filePath(QStringLiteral("absent.so")).toStdString()));
        QVERIFY(!IsWholeElfFile(dir.path().toStdString()));
    }
};

QTEST_GUILESS_MAIN(LibraryFileTest)
#include "tst_library_file.moc"
