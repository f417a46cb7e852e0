// The parts of a server's address, apart and together again.
#include "platform/data/postgres/AddressParts.h"

#include "platform/data/DataLocation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace platform::postgres {
namespace {

TEST(AddressParts, AreWrittenAsAnAddressIsWritten) {
    const struct {
        AddressParts parts;
        const char* address;
    } table[] = {
        {{"records.example", "", "sorvanto", "bench", "", ""}, "postgresql://bench@records.example/sorvanto"},
        {{"records.example", "5433", "sorvanto", "", "", ""}, "postgresql://records.example:5433/sorvanto"},
        {{"::1", "5433", "sorvanto", "bench", "", ""}, "postgresql://bench@[::1]:5433/sorvanto"},
        {{"/run/s", "5433", "sorvanto", "bench", "", ""},
         "postgresql://bench@/sorvanto?host=%2Frun%2Fs&port=5433"},
        {{"h", "", "d", "b", "/home/a b/ca.crt", ""},
         "postgresql://b@h/d?sslrootcert=%2Fhome%2Fa%20b%2Fca.crt"},
        {{"a.example,b.example", "5433,5434", "sorvanto", "bench", "", ""},
         "postgresql://bench@/sorvanto?host=a.example%2Cb.example&port=5433%2C5434"},
        {{"", "", "", "", "", "service=shop"}, "postgresql:///?service=shop"},
        {{"h", "", "d", "b", "", "sslcert=%2Fx&sslkey=%2Fy"}, "postgresql://b@h/d?sslcert=%2Fx&sslkey=%2Fy"},
    };
    for (const auto& [parts, address] : table) {
        EXPECT_EQ(addressOf(parts).toStdString(), address);
        EXPECT_TRUE(DataLocation(addressOf(parts)).isServer()) << address;
        EXPECT_TRUE(partsOf(QString::fromLatin1(address)) == parts) << address;
    }
}

TEST(AddressParts, HoldWhateverAPersonTypes) {
    for (const QString& text : {u"a b"_s, u"a@b"_s, u"a:b"_s, u"a/b?c=d&e#f%41"_s, u"Größe"_s, u"пароль"_s}) {
        const AddressParts parts{u"records.example"_s, u"5432"_s, text, text, text, {}};
        EXPECT_TRUE(partsOf(addressOf(parts)) == parts) << text.toStdString();
        EXPECT_EQ(faultOf(addressOf(parts)), AddressFault::None) << text.toStdString();
    }
}

TEST(AddressParts, APasswordIsToldFromWhatCanNotBeRead) {
    EXPECT_EQ(faultOf(u"postgresql://bench@records.example/sorvanto"_s), AddressFault::None);
    EXPECT_EQ(faultOf(u"postgresql://bench:s3cret@records.example/sorvanto"_s), AddressFault::Secret);
    EXPECT_EQ(faultOf(u"postgresql://records.example/sorvanto?password=s3cret"_s), AddressFault::Secret);
    EXPECT_EQ(faultOf(u"postgresql://records.example/sorvanto?sslpassword=s3cret"_s), AddressFault::Secret);
    EXPECT_EQ(faultOf(u"postgresql://bench@records.example/sorv%zz"_s), AddressFault::Unreadable);
}

}  // namespace
}  // namespace platform::postgres
