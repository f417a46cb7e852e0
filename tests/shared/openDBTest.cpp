// Opening the shared connection: found, missing, broken, forbidden.
#include "config/clsOptions.h"
#include "platform/basic/RuntimeError.h"
#include "shared/Translator.h"
#include "shared/basMain.h"
#include "shared/databaseInUse.h"
#include "support/Hindrances.h"
#include "support/SilentPort.h"
#include "support/TestProgram.h"

using namespace Qt::StringLiterals;

using platform::Answer;
using platform::BoxStyle;
using platform::Buttons;
using platform::Icon;
using sorvanto::openDB;
namespace basMain = sorvanto::basMain;

namespace {

const BoxStyle information{Buttons::Ok, Icon::Information};
const BoxStyle question{Buttons::YesNoCancel};
const QString notFound = "Database file not found. Please set in options";
const QString invalid = "Database location invalid, please select new location.";

class openDBTest : public support::TestProgram {
protected:
    void expectNotFound() { asker.expectMsgBox(notFound, information, "DATABASE NOT FOUND"); }
};

TEST_F(openDBTest, OpensTheFileOfTheOptions) {
    createDatabase();
    const auto connection = openDB();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->state(), 1);
    EXPECT_EQ(connection, basMain::gConnection);
    EXPECT_EQ(basMain::gConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + databasePath() +
                                              ";Persist Security Info=False");
}

TEST_F(openDBTest, AnOpenConnectionIsGivenWhateverTheOptionSays) {
    createDatabase();
    const auto first = openDB();
    basMain::Options->DBLocation("elsewhere.mdb");
    EXPECT_EQ(openDB(), first);
}

TEST_F(openDBTest, TakesTheOptionOfThisRunWithoutASave) {
    createDatabase();
    QFile::rename(databasePath(), folder.path("other.mdb"));
    basMain::Options->DBLocation(folder.path("other.mdb"));
    EXPECT_EQ(openDB()->state(), 1);
}

TEST_F(openDBTest, TakesAPathInEitherForm) {
    createDatabase();
    basMain::Options->DBLocation(folder.path() + "\\sorvanto.mdb");
    EXPECT_EQ(openDB()->state(), 1);
}

TEST_F(openDBTest, AMissingFileIsToldAndTheConnectionStaysClosed) {
    expectNotFound();
    const auto before = basMain::gConnection;
    const auto connection = openDB();
    EXPECT_EQ(connection, before);
    EXPECT_EQ(connection->state(), 0);
    EXPECT_FALSE(folder.has("sorvanto.mdb"));
    EXPECT_EQ(basMain::gConnectionString, "");
}

class NoServerTest : public openDBTest {
protected:
    NoServerTest() { port.close(); }

    support::SilentPort port;  // nothing listens there any more
    const QString address = u"postgresql://bench@127.0.0.1:%1/sorvanto"_s.arg(port.number());
};

TEST_F(NoServerTest, IsReportedOnceAndNotAskedAgainByEachStatement) {
    basMain::Options->DBLocation(address);
    EXPECT_EQ(openDB()->state(), 0);
    EXPECT_EQ(expectReport("frmMain:openDB").number, QString::number(platform::error::cannotOpen));
    EXPECT_EQ(openDB()->state(), 0);
    EXPECT_EQ(openDB()->state(), 0);
    EXPECT_EQ(sorvanto::databaseInUse(basMain::context()), address);
    EXPECT_EQ(sorvanto::databaseFile(basMain::context()), "");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(NoServerTest, IsRescuedAsOftenAsTheUserWants) {
    QStringList rescued;
    basMain::rescueDatabase = [&](const QString& place) {
        rescued << place;
        return rescued.size() < 3;
    };
    basMain::Options->DBLocation(u' ' + address);
    EXPECT_EQ(openDB()->state(), 0);
    EXPECT_EQ(rescued, QStringList({address, address, address}));
    expectReport("frmMain:openDB");
}

TEST_F(NoServerTest, AFileChosenInItsPlaceIsOpenedAtOnce) {
    createDatabase();
    basMain::Options->DBLocation(address);
    openDB();
    expectReport("frmMain:openDB");
    basMain::Options->DBLocation(databasePath());
    EXPECT_EQ(openDB()->state(), 1);
    EXPECT_EQ(sorvanto::databaseFile(basMain::context()), databasePath());
}

TEST_F(openDBTest, AnAddressWithAPasswordIsNeverUsedNorRepeated) {
    basMain::rescueDatabase = [](const QString&) { return ADD_FAILURE(), false; };
    basMain::Options->DBLocation(u" postgres://bench:s3cret@records.example/sorvanto"_s);
    EXPECT_EQ(openDB()->state(), 0);
    const support::ReportCall call = expectReport("frmMain:openDB");
    EXPECT_EQ(call.number, QString::number(platform::error::cannotOpen));
    EXPECT_FALSE(call.description.contains("s3cret"));
    EXPECT_EQ(sorvanto::databaseInUse(basMain::context()), "");
    EXPECT_EQ(sorvanto::databaseFile(basMain::context()), "");
}

TEST_F(openDBTest, TheNotFoundTextsAreNotTranslated) {
    expectNotFound();
    openDB();
    const QByteArray language = folder.read("EnglishTranslation.xml");
    EXPECT_FALSE(language.contains("Database file not found"));
    EXPECT_FALSE(language.contains("DATABASE NOT FOUND"));
}

TEST_F(openDBTest, EachCallTellsItAgain) {
    expectNotFound();
    expectNotFound();
    openDB();
    openDB();
}

TEST_F(openDBTest, AFolderAndAnEmptyPathAreNotFound) {
    for (const QString& path : {folder.path(), QString(), u" "_s, QString(10'000, 'x')}) {
        expectNotFound();
        basMain::Options->DBLocation(path);
        EXPECT_EQ(openDB()->state(), 0);
    }
}

TEST_F(openDBTest, TheCallersStatementFailsOnTheClosedConnection) {
    expectNotFound();
    EXPECT_EQ(basMain::Options->DBVersion(), "");
    EXPECT_EQ(expectReport("clsOptions:DBVersion").number, QString::number(platform::error::objectClosed));
}

TEST_F(openDBTest, AnUnreadableOptionCountsAsNotFoundAndIsReported) {
    basMain::databaseLocation = []() -> QString {
        throw platform::RuntimeError(platform::error::objectNotSet, "no element");
    };
    expectNotFound();
    EXPECT_EQ(openDB()->state(), 0);
    EXPECT_EQ(expectReport("frmMain:openDB").number, "91");
}

TEST_F(openDBTest, AMissingConnectionObjectIsReportedAndTheFileStillOpened) {
    createDatabase();
    basMain::gConnection.reset();
    EXPECT_EQ(openDB()->state(), 1);
    EXPECT_EQ(expectReport("frmMain:openDB").number, "91");
}

class BrokenFileTest : public openDBTest, public ::testing::WithParamInterface<const char*> {
protected:
    void writeBroken() {
        const QString kind = GetParam();
        if (kind == "text")
            folder.write("sorvanto.mdb",
                         "This is no database, only a text that is long enough to look like one. "
                         "It goes on for a while so that there is a header to be read.");
        else if (kind == "zeros")
            folder.write("sorvanto.mdb", QByteArray(8192, '\0'));
        else if (kind == "forbidden") {
            createDatabase();
            QFile::setPermissions(databasePath(), QFile::Permissions());
        } else {
            createDatabase();
            const QByteArray whole = folder.read("sorvanto.mdb");
            folder.write("sorvanto.mdb", kind == "truncated"
                                             ? whole.left(whole.size() / 2 + 100)
                                             : QByteArray(whole).replace(16, 2000, QByteArray(2000, '\7')));
        }
    }
};

TEST_P(BrokenFileTest, NoEndsTheProgram) {
    writeBroken();
    QFile::setPermissions(folder.path(), QFile::Permissions(0x5755));
    const support::OrdinaryUser user;
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        asker.expectMsgBox(invalid, question, answer);
        openDB();
    }
    EXPECT_EQ(programEnds, 2);
}

TEST_P(BrokenFileTest, YesAsksForAnotherPlaceAsOftenAsItTakes) {
    writeBroken();
    QFile::setPermissions(folder.path(), QFile::Permissions(0x5755));
    support::createDatabaseFile(folder.path("good.mdb"));
    QFile::setPermissions(folder.path("good.mdb"), QFile::Permissions(0x6666));
    const support::OrdinaryUser user;
    asker.expectMsgBox(invalid, question, Answer::Yes);
    asker.expectMsgBox(invalid, question, Answer::Yes);
    int edits = 0;
    basMain::editOptions = [&] {
        if (++edits == 2)
            basMain::Options->DBLocation(folder.path("good.mdb"));
    };
    EXPECT_EQ(openDB()->state(), 1);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(basMain::gConnectionString.contains("good.mdb"));
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest,
                         ::testing::Values("text", "zeros", "truncated", "scribbled", "forbidden"),
                         [](const auto& row) { return std::string(row.param); });

class InvalidLocationTest : public openDBTest {
protected:
    void SetUp() override {
        openDBTest::SetUp();
        folder.write("sorvanto.mdb", QByteArray(4096, 'x'));
    }
};

TEST_F(InvalidLocationTest, TheQuestionIsTranslated) {
    const QByteArray entry = "<Translate English=\"" + invalid.toUtf8() + "\" Translated=\"Anderer Ort?\"/>";
    folder.write("GermanTranslation.xml", "<Translations Language=\"German\">" + entry + "</Translations>");
    startConfiguration(2);
    asker.expectMsgBox("Anderer Ort?", question, Answer::Cancel);
    openDB();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(InvalidLocationTest, BeforeTheLanguageExistsTheQuestionIsInEnglish) {
    basMain::Language.reset();
    asker.expectMsgBox(invalid, question, Answer::No);
    openDB();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(InvalidLocationTest, AnEditedLocationThatIsMissingIsToldAsMissing) {
    asker.expectMsgBox(invalid, question, Answer::Yes);
    basMain::editOptions = [] { basMain::Options->DBLocation("nowhere.mdb"); };
    expectNotFound();
    EXPECT_EQ(openDB()->state(), 0);
}

TEST_F(InvalidLocationTest, AnOptionsDialogThatFailsIsReportedAndTheQuestionComesAgain) {
    asker.expectMsgBox(invalid, question, Answer::Yes);
    asker.expectMsgBox(invalid, question, Answer::No);
    basMain::editOptions = nullptr;
    openDB();
    EXPECT_EQ(expectReport("frmMain:openDB").number, "91");
}

TEST_F(InvalidLocationTest, TheDialogItselfChoosesTheNewFile) {
    support::createDatabaseFile(folder.path("good.mdb"));
    asker.expectMsgBox(invalid, question, Answer::Yes);
    asker.expectModal("frmOptions", [this](QWidget& form) {
        asker.expectFile("Sorvanto Data|Sorvanto.mdb", folder.path("good.mdb"));
        form.findChild<QPushButton*>("cmdDB")->click();
        form.findChild<QPushButton*>("cmdSave")->click();
    });
    EXPECT_EQ(openDB()->state(), 1);
    EXPECT_TRUE(folder.read("options.xml").contains("good.mdb"));
}

}  // namespace
