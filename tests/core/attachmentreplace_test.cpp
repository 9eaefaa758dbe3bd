// Replacing an attached file: a copy that fails half-way leaves the stored file as it was and no
// temporary file beside it.
#include "core/testfolder.h"

#include "core/attachments/attachedfiles.h"
#include "core/records/archivepaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ombrisa;

class AttachmentReplacement : public TestFolder {};

TEST_F(AttachmentReplacement, AFailureDuringTheCopyLeavesTheStoredFileAndNoTemporaryFile) {
    // The new version of "contratto.pdf" is 64 KB; the copy runs in a child process whose files may not
    // grow past 1 KB, so it fails half-way through writing (as on a full disk).
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("contratto.pdf"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'n'));
    }
    ASSERT_TRUE(QDir().mkpath(path(kAllegatiFolder)));
    write(kAllegatiFolder + QStringLiteral("/contratto.pdf"), "contenuto di prima");
    ASSERT_TRUE(attachmentWouldReplace(source));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const struct rlimit limit { 1024, 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        QString error;
        const bool copied = copyIntoAttachments(source, &error);
        ::_exit(copied ? 0 : (error.isEmpty() ? 2 : 1));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // failed, with a reason for the user
    EXPECT_EQ(bytes(kAllegatiFolder + QStringLiteral("/contratto.pdf")), QByteArray("contenuto di prima"));
    EXPECT_EQ(QDir(path(kAllegatiFolder)).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("contratto.pdf")});
}

} // namespace
