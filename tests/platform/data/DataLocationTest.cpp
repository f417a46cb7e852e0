// A file or a server, and never a password.
#include "platform/data/DataLocation.h"
#include "platform/basic/RuntimeError.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace Qt::StringLiterals;

TEST(DataLocation, APathIsAFileWhateverItLooksLike) {
    for (const char* path : {"C:\\Sorvanto\\sorvanto.mdb", "/srv/share/sorvanto.mdb", "sorvanto.mdb",
                             "host=bench password=secret/sorvanto.mdb", "/tmp/postgresql://x/sorvanto.mdb"}) {
        const DataLocation location(QString::fromLatin1(path));
        EXPECT_FALSE(location.isServer()) << path;
        EXPECT_EQ(location.text(), QLatin1String(path));
        EXPECT_EQ(location.shownName(), "sorvanto.mdb") << path;
    }
    EXPECT_FALSE(DataLocation(QString()).isServer());
    EXPECT_EQ(DataLocation(QString()).shownName(), QString());
}

TEST(DataLocation, AnAddressIsAServer) {
    const struct {
        const char* text;
        const char* shown;
    } addresses[] = {
        {"postgresql://bench@records.example/sorvanto", "sorvanto@records.example"},
        {" postgres://records.example:5433/sorvanto?sslmode=verify-full ", "sorvanto@records.example"},
        {"postgresql://one,two/sorvanto", "sorvanto@one,two"},
        {"postgresql://[::1]/sorvanto", "sorvanto@::1"},
        {"postgresql://bench@records.example", "records.example"},
        {"postgresql:///sorvanto", "sorvanto"},
        {"postgresql://%2Frun%2Fpostgresql/sorvanto", "sorvanto"},
        {"postgresql:///sorvanto?host=/run/postgresql", "sorvanto"},
        {"postgresql://", "localhost"},
    };
    for (const auto& address : addresses) {
        const DataLocation location(QString::fromLatin1(address.text));
        EXPECT_TRUE(location.isServer()) << address.text;
        EXPECT_EQ(location.text(), QString::fromLatin1(address.text).trimmed());
        EXPECT_EQ(location.shownName().toStdString(), address.shown) << address.text;
    }
}

TEST(DataLocation, NoAddressMayHoldAPasswordInAnyForm) {
    for (const char* text : {"postgresql://bench:s3cret@records.example/sorvanto",
                             "postgres://bench:s3cret@records.example/sorvanto",
                             "postgresql://records.example/sorvanto?password=s3cret",
                             "postgresql://bench@records.example/sorvanto?sslmode=require&password=s3cret",
                             "postgresql://records.example/sorvanto?%70assword=s3cret",
                             "postgresql://records.example/sorvanto?sslpassword=s3cret",
                             "postgresql://bench:s3cret@records.example/sorv%zz",
                             "POSTGRESQL://bench:s3cret@records.example/sorvanto",
                             "postgresql://bench:s%33cret@records.example/sorvanto",
                             "postgresql://bench:s3cret@[records.example/sorvanto",
                             "postgresql://bench:s3cret@records.example/sorvanto?nothing=known"}) {
        try {
            const DataLocation location(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const RuntimeError& failure) {
            EXPECT_EQ(failure.number(), error::cannotOpen) << text;
            EXPECT_FALSE(failure.description().contains("s3cret"_L1)) << text;
            EXPECT_FALSE(QByteArray(failure.what()).contains("s3cret")) << text;
        }
    }
}

}  // namespace
}  // namespace platform
