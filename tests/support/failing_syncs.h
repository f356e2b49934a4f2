#pragma once
// The environment of a helper program started with the library that makes the system itself
// refuse the calls bringing files to the disk (tests/platform/fail_sync_shim.cpp): `call`
// (fsync, fdatasync or sync_file_range) fails with `error`, only on a "file" or a "folder"
// (`only`, empty for both) and only on a path holding `path` (empty for any); with
// `noHardLinks` every hard link is refused too. Messages are in English.

#include <QProcessEnvironment>
#include <QString>

#include <system_error>

inline QProcessEnvironment failingSyncEnvironment(const QString& shim, const QString& call,
                                                  std::errc error = std::errc::io_error, const QString& only = {},
                                                  const QString& path = {}, bool noHardLinks = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), shim);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("VX_FAIL_CALL"), call);
    env.insert(QStringLiteral("VX_FAIL_ERRNO"), QString::number(std::make_error_code(error).value()));
    env.insert(QStringLiteral("VX_FAIL_ONLY"), only);
    env.insert(QStringLiteral("VX_FAIL_PATH"), path);
    env.insert(QStringLiteral("VX_NO_HARD_LINKS"), noHardLinks ? QStringLiteral("1") : QString());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return env;
}
