// The line below the screens: which database is open, how old its newest copy is, and what else it warns of.
#include "core/StatusLine.h"
#include "Announced.h"
#include "Child.h"
#include "TestProgram.h"
#include "config/clsOptions.h"
#include "core/News.h"
#include "db/DatabaseFile.h"
#include "shared/Happening.h"
#include "shared/basMain.h"
#include "shared/databaseInUse.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

using namespace sorvanto;
using support::child;

class StatusLineTest : public support::TestProgram {
protected:
    void SetUp() override {
        TestProgram::SetUp();
        ASSERT_TRUE(QDir().mkpath(folder.path(u"backups"_s)));
        startConfiguration();
        line = new StatusLine(context, bar, news);
        announced = std::make_unique<support::Announced>();
    }
    void TearDown() override {
        announced.reset();
        TestProgram::TearDown();
    }
    QLabel& label(const QString& name) { return *child<QLabel>(bar, name); }
    std::string copy() {
        line->showCopy();
        return label(u"lblCopy"_s).text().toStdString();
    }
    void addCopy(const QString& moment) {
        const QString identity = databaseIdentity(context);
        const QString of = identity.isEmpty() ? QString() : identity.left(8) + '-'_L1;
        folder.write(u"backups/sorvanto-%1%2-%3.mdb"_s.arg(of).arg(++m_copies, 4, 10, '0'_L1).arg(moment),
                     "copy");
    }

    QStatusBar bar;
    News news{context};
    StatusLine* line = nullptr;
    std::unique_ptr<support::Announced> announced;

private:
    int m_copies = 0;
};

TEST_F(StatusLineTest, NoLineIsDrawnBeforeNewsThatStandAlone) {
    const auto& beforeNews = *bar.findChildren<QFrame*>(u"divider"_s).constFirst();
    announced.reset();  // the line hears it
    announce(u"Saved"_s);
    EXPECT_EQ(label(u"lblPlace"_s).text(), u""_s);
    EXPECT_TRUE(beforeNews.isHidden());
}

TEST_F(StatusLineTest, NamesTheDatabaseThatIsOpenAndNotThatOfTheOptions) {
    openDatabase();
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).text(), u"sorvanto.mdb"_s);
    EXPECT_EQ(announced->texts(), QStringList());
    basMain::Options->DBLocation(folder.path(u"other.mdb"_s));
    line->showDatabase();
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).text(), u"sorvanto.mdb"_s);
    EXPECT_EQ(label(u"lblDatabase"_s).toolTip().section('\n'_L1, 0, 0),
              u"At the next start: "_s + folder.path(u"other.mdb"_s));
    EXPECT_EQ(announced->texts(), QStringList(u"The database changes at the next start"_s)) << "said once";
    basMain::Options->DBLocation(databasePath());
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).toolTip().section('\n'_L1, 0, 0), databasePath());
    EXPECT_EQ(announced->texts().size(), 1);
}

// The caption of the window is that of the screen; two databases of one file name are told apart here.
TEST_F(StatusLineTest, TheDatabasesTipHasItsPathAndTheIdentityThatItsCopiesBear) {
    sorvanto::createDatabase(databasePath());
    openDB();
    line->showDatabase();
    const QString tip = label(u"lblDatabase"_s).toolTip();
    ASSERT_EQ(databaseIdentity(context).size(), 32);
    EXPECT_EQ(tip, databasePath() + u"\nIdentity "_s + databaseIdentity(context).left(8));
    basMain::gConnection->close();
    line->showDatabase();
    EXPECT_FALSE(label(u"lblDatabase"_s).toolTip().contains(u"Identity"_s));
}

TEST_F(StatusLineTest, AServerIsNamedShortAndNeverWithASecret) {
    basMain::Options->DBLocation(u"postgresql://bench@records.example/sorvanto?sslrootcert=/x/ca.crt"_s);
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).text(), u"sorvanto@records.example"_s);
    basMain::Options->DBLocation(u"postgresql://bench:s3cret@records.example/sorvanto"_s);
    line->showDatabase();
    EXPECT_FALSE(label(u"lblDatabase"_s).text().contains(u"s3cret"_s));
    EXPECT_FALSE(label(u"lblDatabase"_s).toolTip().contains(u"s3cret"_s));
    basMain::Options->DBLocation(databasePath());
    openDatabase();
    basMain::Options->DBLocation(u"postgresql://bench:s3cret@records.example/sorvanto"_s);
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).toolTip().section('\n'_L1, 0, 0),
              u"At the next start: postgresql://\u2026"_s);
}

TEST_F(StatusLineTest, WhereNoneIsOpenNamesThatOfTheOptions) {
    basMain::Options->DBLocation(folder.path(u"other.mdb"_s));
    line->showDatabase();
    EXPECT_EQ(label(u"lblDatabase"_s).text(), u"other.mdb"_s);
    EXPECT_EQ(announced->texts(), QStringList());
}

TEST_F(StatusLineTest, TellsHowOldTheNewestCopyIs) {
    openDatabase();
    EXPECT_EQ(copy(), "No copy yet");
    EXPECT_TRUE(label(u"lblCopy"_s).property("caution").toBool());
    addCopy(u"2026-03-05-080000"_s);
    EXPECT_EQ(copy(), "Copy of 3/5/2026 checked");
    EXPECT_TRUE(label(u"lblCopy"_s).property("caution").toBool());
    addCopy(u"2026-03-06-235900"_s);
    EXPECT_EQ(copy(), "Copy of 3/6/2026 checked");
    EXPECT_FALSE(label(u"lblCopy"_s).property("caution").toBool()) << "today's comes soon after the start";
    addCopy(u"2026-03-07-081200"_s);
    EXPECT_EQ(copy(), "Copy of today 8:12 AM checked");
    EXPECT_FALSE(label(u"lblCopy"_s).property("caution").toBool());
}

TEST_F(StatusLineTest, WarnsWhereNothingCanBeWrittenOrKeysRunOut) {
    line->setReadingOnly(u"Open for reading only: an archive"_s);
    EXPECT_FALSE(label(u"lblReadingOnly"_s).isHidden());
    line->setReadingOnly({});
    EXPECT_TRUE(label(u"lblReadingOnly"_s).isHidden());
    auto& keys = *child<QPushButton>(bar, u"cmdKeysLeft"_s);
    EXPECT_TRUE(keys.isHidden());
    line->setKeysLeft(u"Keys left: 7"_s);
    EXPECT_FALSE(keys.isHidden());
    const QSignalSpy clicked(line, &StatusLine::keysLeftClicked);
    keys.click();
    EXPECT_EQ(clicked.size(), 1);
}

}  // namespace
