// The options dialog: what it shows, what it saves, and where it stops half-way.
#include "config/frmOptions.h"

#include "config/clsOptions.h"
#include "platform/report/PrinterQuestion.h"
#include "platform/widgets/Boxes.h"
#include "shared/basMain.h"
#include "shared/databaseInUse.h"
#include "support/BrokenTranslator.h"
#include "support/Child.h"
#include "support/Hindrances.h"
#include "support/TestProgram.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <fcntl.h>
#include <future>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using platform::ChoiceBox;
using platform::TextBox;
using sorvanto::frmOptions;
using support::child;
namespace basMain = sorvanto::basMain;

namespace {

constexpr const char* nextStart = "Language, comm port and the patient screen change with the next start.";
constexpr const char* noDatabase = "No database is open. The one chosen here is opened at once.";

class frmOptionsTest : public support::TestProgram {
protected:
    void SetUp() override {
        TestProgram::SetUp();
        platform::setPrinterNames([] { return QStringList{"Counter", "Lab", "PDF"}; });
        // No port of this machine may show: links to nothing stand for ports that are not there.
        QDir(folder.path()).mkdir("ports");
        for (int port = 1; port <= 4; ++port)
            QFile::link("/nowhere/at/all", folder.path(u"ports/COM%1"_s.arg(port)));
    }
    void TearDown() override {
        platform::setPrinterNames({});
        TestProgram::TearDown();
    }

    void load(const QByteArray& xml) {
        basMain::Options.reset();
        folder.write("options.xml", xml);
        startConfiguration();
    }
    void loadWith(const QByteArray& old, const QByteArray& replacement) {
        load(optionsXml().replace(old, replacement));
    }
    QByteArray file() const { return folder.read("options.xml"); }

    static QString text(frmOptions& form, const QString& name) { return child<TextBox>(form, name)->text(); }
    static QString label(frmOptions& form, const QString& name) { return child<QLabel>(form, name)->text(); }
    static QStringList entries(frmOptions& form, const QString& name) {
        const auto* box = child<ChoiceBox>(form, name);
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }
    static void click(QWidget& form, const QString& name) { child<QPushButton>(form, name)->click(); }
};

TEST_F(frmOptionsTest, ShowsTheOptions) {
    frmOptions form(context);
    EXPECT_EQ(text(form, "txtStoreName"), "Kelmar Systems");
    EXPECT_EQ(text(form, "txtAddress"), "418 Larkspur Ct.");
    EXPECT_EQ(text(form, "txtCity"), "Fenwick");
    EXPECT_EQ(text(form, "txtState"), "ZZ");
    EXPECT_EQ(text(form, "txtZip"), "54321");
    EXPECT_EQ(text(form, "txtPhone"), "(555)010-0188");
    EXPECT_EQ(text(form, "txtFax"), "(555)010-0189");
    EXPECT_EQ(text(form, "txtDEA"), "123456789");
    EXPECT_TRUE(child<QCheckBox>(form, "chkPatients")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "chkOverSpeed")->isChecked());
    EXPECT_EQ(child<ChoiceBox>(form, "cboLanguage")->listIndex(), 0);
    EXPECT_EQ(child<ChoiceBox>(form, "cboCurrency")->boxText(), "$");
    EXPECT_EQ(child<ChoiceBox>(form, "cboPort")->boxText(), "1");
}

TEST_F(frmOptionsTest, ListsLanguagesAndCurrencies) {
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboLanguage"), QStringList({"English", "Espanol", "Deutsch", "Francais",
                                                         "Russian", "Portuguese", "Italiano", "Suisse"}));
    EXPECT_EQ(entries(form, "cboCurrency"), QStringList({"$", QString(QChar(0x20AC))}));
}

TEST_F(frmOptionsTest, TheHelpSaysWhichFrenchAndWhichPortuguese) {
    frmOptions form(context);
    const auto* box = child<ChoiceBox>(form, "cboLanguage");
    EXPECT_EQ(box->itemData(3, Qt::ToolTipRole).toString(), u"Français (France)"_s);
    EXPECT_EQ(box->itemData(5, Qt::ToolTipRole).toString(), u"Português (Portugal)"_s);
    EXPECT_EQ(box->itemData(7, Qt::ToolTipRole).toString(), u"Français (Suisse)"_s);
}

TEST_F(frmOptionsTest, TheEuroIsStoredAndFoundAgain) {
    {
        frmOptions form(context);
        child<ChoiceBox>(form, "cboCurrency")->setListIndex(1);
        click(form, "cmdSave");
    }
    EXPECT_TRUE(file().contains("<DefCurrency>\xE2\x82\xAC</DefCurrency>"));
    frmOptions again(context);
    EXPECT_EQ(child<ChoiceBox>(again, "cboCurrency")->listIndex(), 1);
}

TEST_F(frmOptionsTest, AnUnknownCurrencyShowsNothing) {
    loadWith("<DefCurrency>$", "<DefCurrency>Fr.");
    frmOptions form(context);
    EXPECT_EQ(child<ChoiceBox>(form, "cboCurrency")->listIndex(), -1);
    EXPECT_EQ(child<ChoiceBox>(form, "cboCurrency")->boxText(), "");
}

TEST_F(frmOptionsTest, CaptionsAreTranslatedAndTheStoredOnesAreNot) {
    const QStringList keys{"Options",       "Company Options", "Sorvanto Options",
                           "Data Location", "Address",         "City",
                           "Fax",           "Phone",           "State",
                           "Company Name",  "Postal Code",     "Language",
                           "Comm Port",     "Show Patients",   "Override Speed Recommendations",
                           nextStart,       noDatabase,        u"Server\u2026"_s};
    folder.writeGerman(keys);
    const QByteArray german = folder.read("GermanTranslation.xml");
    startConfiguration(2);
    frmOptions form(context);
    EXPECT_EQ(form.windowTitle(), "de Options");
    EXPECT_EQ(child<QGroupBox>(form, "fraPharmacy")->title(), "de Company Options");
    EXPECT_EQ(child<QGroupBox>(form, "fraSorvanto")->title(), "de Sorvanto Options");
    EXPECT_EQ(child<QGroupBox>(form, "fraDB")->title(), "de Data Location");
    const std::pair<const char*, const char*> labels[] = {{"lblAddress", "Address"},
                                                          {"lblCity", "City"},
                                                          {"lblFax", "Fax"},
                                                          {"lblPhone", "Phone"},
                                                          {"lblState", "State"},
                                                          {"lblZip", "Postal Code"},
                                                          {"lblStoreName", "Company Name"},
                                                          {"lblLanguage", "Language"},
                                                          {"lblPort", "Comm Port"}};
    for (const auto& [name, caption] : labels)
        EXPECT_EQ(child<QLabel>(form, name)->text(), u"de "_s + caption) << name;
    EXPECT_EQ(child<QCheckBox>(form, "chkPatients")->text(), "de Show Patients");
    EXPECT_EQ(child<QCheckBox>(form, "chkOverSpeed")->text(), "de Override Speed Recommendations");
    EXPECT_EQ(child<QLabel>(form, "lblNextStart")->text(), u"de "_s + nextStart);
    EXPECT_EQ(child<QLabel>(form, "lblOpenDB")->text(), u"de "_s + noDatabase);
    EXPECT_EQ(child<QLabel>(form, "lblCurrency")->text(), "Currency");
    EXPECT_EQ(child<QLabel>(form, "lblDEA")->text(), "Pharmacy #");
    EXPECT_EQ(child<QGroupBox>(form, "fraPrinter")->title(), "Printer");
    EXPECT_EQ(child<QPushButton>(form, "cmdSave")->text(), "&Save");
    EXPECT_EQ(child<QPushButton>(form, "cmdCancel")->text(), "&Cancel");
    EXPECT_EQ(folder.read("GermanTranslation.xml"), german);
}

TEST_F(frmOptionsTest, TheTextsEnterTheLanguageFileInTheirOrder) {
    folder.write("FrenchTranslation.xml", "<Translations Language=\"French\"/>");
    startConfiguration(3);
    const frmOptions form(context);
    const QString grown = QString::fromUtf8(folder.read("FrenchTranslation.xml"));
    EXPECT_EQ(grown.count("<Translate "), 18);
    qsizetype last = -1;
    for (const char* key :
         {"Options", "Company Options", "Sorvanto Options", "Data Location", "Address", "City", "Fax",
          "Phone", "State", "Company Name", "Postal Code", "Language", "Comm Port", "Show Patients",
          "Override Speed Recommendations", nextStart, noDatabase, "Server\u2026"}) {
        const auto place = grown.indexOf(u"English=\"%1\""_s.arg(key));
        EXPECT_GT(place, last) << key;
        last = place;
    }
}

TEST_F(frmOptionsTest, WithNoPortTheStoredNumberStillShows) {
    loadWith("<CommPort>1", "<CommPort>7");
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboPort"), QStringList());
    EXPECT_EQ(child<ChoiceBox>(form, "cboPort")->boxText(), "7");
    click(form, "cmdSave");
    EXPECT_TRUE(file().contains("<CommPort>7</CommPort>"));
}

TEST_F(frmOptionsTest, PortsThatCanBeOpenedAreListed) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master) | unlockpt(master), 0);
    for (const char* port : {"ports/COM2", "ports/COM4"}) {
        QFile::remove(folder.path(port));
        QFile::link(ptsname(master), folder.path(port));
    }
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboPort"), QStringList({"2", "4"}));
    ::close(master);
}

TEST_F(frmOptionsTest, APortThatAnotherProgramHoldsIsNotListed) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master) | unlockpt(master), 0);
    QFile::remove(folder.path("ports/COM3"));
    QFile::link(ptsname(master), folder.path("ports/COM3"));
    const int holder = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    {
        frmOptions form(context);
        EXPECT_EQ(entries(form, "cboPort"), QStringList());
    }
    ASSERT_EQ(::ioctl(holder, TIOCNXCL), 0);
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboPort"), QStringList("3")) << "given back";
    ::close(holder);
    ::close(master);
}

TEST_F(frmOptionsTest, ThePortIsTheLeadingNumberOfTheText) {
    const std::pair<const char*, const char*> table[] = {{"3x", "3"}, {"", "0"}, {"COM2", "0"}, {" 4 ", "4"}};
    for (const auto& [typed, stored] : table) {
        frmOptions form(context);
        child<ChoiceBox>(form, "cboPort")->setBoxText(typed);
        click(form, "cmdSave");
        EXPECT_TRUE(file().contains(QByteArray("<CommPort>") + stored + "</CommPort>")) << typed;
    }
}

TEST_F(frmOptionsTest, ListsThePrintersAndChoosesTheStoredOne) {
    loadWith("<DefPrinter/>", "<DefPrinter>Lab</DefPrinter>");
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboPrinter"), QStringList({"Counter", "Lab", "PDF"}));
    EXPECT_EQ(child<ChoiceBox>(form, "cboPrinter")->listIndex(), 1);
}

TEST_F(frmOptionsTest, APrintServiceThatHangsHoldsNothingUpAndChangesNothing) {
    loadWith("<DefPrinter/>", "<DefPrinter>Lab</DefPrinter>");
    std::promise<void> answer;
    platform::setPrinterNames(
        [hangs = answer.get_future().share()] {
            hangs.wait();
            return QStringList{"Counter", "Lab"};
        },
        platform::Asked::InThread);
    const QByteArray before = file();
    {
        frmOptions form(context);
        EXPECT_EQ(entries(form, "cboPrinter"), QStringList("Lab"));
        EXPECT_EQ(child<ChoiceBox>(form, "cboPrinter")->listIndex(), 0);
        click(form, "cmdSave");
        EXPECT_EQ(file(), before);
    }
    frmOptions form(context);
    EXPECT_EQ(entries(form, "cboPrinter"), QStringList("Lab"));
    answer.set_value();
    EXPECT_TRUE(support::waitFor([&] {
        return entries(form, "cboPrinter") == QStringList({"Counter", "Lab"});
    }));
    EXPECT_EQ(child<ChoiceBox>(form, "cboPrinter")->listIndex(), 1) << "the one chosen stays chosen";
}

TEST_F(frmOptionsTest, APrinterIsMatchedExactly) {
    loadWith("<DefPrinter/>", "<DefPrinter>lab</DefPrinter>");
    frmOptions form(context);
    EXPECT_EQ(child<ChoiceBox>(form, "cboPrinter")->listIndex(), -1);
}

TEST_F(frmOptionsTest, TheRepairedPrinterShowsNothingAndIsSavedEmpty) {
    loadWith("<DefPrinter/>", "");
    frmOptions form(context);
    EXPECT_TRUE(file().contains("<DefPrinter>0</DefPrinter>"));
    EXPECT_EQ(child<ChoiceBox>(form, "cboPrinter")->listIndex(), -1);
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DefPrinter(), "");
    EXPECT_TRUE(file().contains("<DefPrinter/>")) << file().toStdString();
}

TEST_F(frmOptionsTest, SavingWithoutATouchWritesTheSameFile) {
    loadWith("<DefPrinter/>", "<DefPrinter>PDF</DefPrinter>");
    const QByteArray before = file();
    frmOptions form(context);
    form.show();
    click(form, "cmdSave");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(file(), before);
}

TEST_F(frmOptionsTest, SavesEveryBox) {
    frmOptions form(context);
    for (const char* name :
         {"txtStoreName", "txtAddress", "txtCity", "txtState", "txtZip", "txtPhone", "txtFax", "txtDEA"})
        child<TextBox>(form, name)->setText(u"O'"_s + name);
    child<QCheckBox>(form, "chkPatients")->setChecked(false);
    child<QCheckBox>(form, "chkOverSpeed")->setChecked(true);
    child<ChoiceBox>(form, "cboLanguage")->setListIndex(7);
    child<ChoiceBox>(form, "cboPrinter")->setListIndex(2);
    click(form, "cmdSave");
    const QByteArray saved = file();
    for (const char* part :
         {"<StoreName>O'txtStoreName<", "<Address>O'txtAddress<", "<City>O'txtCity<", "<State>O'txtState<",
          "<PostalCode>O'txtZip<", "<Phone>O'txtPhone<", "<Fax>O'txtFax<", "<DEA>O'txtDEA<",
          "<ShowPatients>0<", "<OverrideSpeed>1<", "<Language>7<", "<DefPrinter>PDF<"})
        EXPECT_TRUE(saved.contains(part)) << part;
}

TEST_F(frmOptionsTest, TenThousandCharactersSurviveInEveryBox) {
    const QString longText = u"Ünïcode <&> \"x\" it's "_s.repeated(500).left(9999) + ".";
    const char* const boxes[] = {"txtStoreName", "txtAddress", "txtCity", "txtState",
                                 "txtZip",       "txtPhone",   "txtFax",  "txtDEA"};
    {
        frmOptions form(context);
        for (const char* name : boxes)
            child<TextBox>(form, name)->setText(longText);
        click(form, "cmdSave");
    }
    basMain::Options.reset();
    startConfiguration();
    frmOptions again(context);
    for (const char* name : boxes)
        EXPECT_EQ(text(again, name), longText) << name;
}

TEST_F(frmOptionsTest, AnotherLanguageWaitsForTheNextStart) {
    frmOptions form(context);
    child<ChoiceBox>(form, "cboLanguage")->setListIndex(2);
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->Language(), 2);
    EXPECT_EQ(basMain::Language->translationPath(), folder.path("EnglishTranslation.xml"));
    EXPECT_FALSE(folder.has("GermanTranslation.xml"));
}

TEST_F(frmOptionsTest, AnotherDatabaseWaitsForTheNextStartWhileOneIsOpen) {
    openDatabase();
    frmOptions form(context);
    asker.expectFile("Sorvanto Data|Sorvanto.mdb", folder.path("other.mdb"));
    click(form, "cmdDB");
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), folder.path("other.mdb"));
    sorvanto::openDB()->execute("INSERT INTO Patient (pat_LName) VALUES ('Doe')");
    EXPECT_EQ(sqlText("SELECT pat_LName FROM Patient").toStdString(), "Doe")
        << "the open file is still in use";
    EXPECT_FALSE(folder.has("other.mdb"));
}

TEST_F(frmOptionsTest, AServerIsChosenByItsDialogAndStored) {
    frmOptions form(context);
    const QString address = u"postgresql://bench@records.example/sorvanto"_s;
    asker.expectModal("ServerDialog", [](QWidget& dialog) {
        EXPECT_EQ(child<TextBox>(dialog, "txtComputer")->text(), "") << "a file is open";
        click(dialog, "cmdCancel");
    });
    click(form, "cmdServer");
    EXPECT_EQ(child<TextBox>(form, "txtDB")->property("Tag").toString(), databasePath()) << "cancelled";
    asker.expectModal("ServerDialog", [&](QWidget& dialog) {
        child<TextBox>(dialog, "txtComputer")->setText("records.example");
        child<TextBox>(dialog, "txtPort")->setText({});
        click(dialog, "cmdOK");
    });
    click(form, "cmdServer");
    EXPECT_EQ(text(form, "txtDB"), address);
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), address);
    EXPECT_TRUE(file().contains(address.toUtf8()));
    frmOptions again(context);
    EXPECT_EQ(text(again, "txtDB"), address);
    asker.expectModal("ServerDialog", [](QWidget& dialog) {
        EXPECT_EQ(child<TextBox>(dialog, "txtComputer")->text(), "records.example");
        click(dialog, "cmdCancel");
    });
    click(again, "cmdServer");
    asker.expectFile("Sorvanto Data|Sorvanto.mdb", databasePath());
    click(again, "cmdDB");
    click(again, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), databasePath());
}

TEST_F(frmOptionsTest, ALongAddressOfAServerIsShownWithoutAReport) {
    const QByteArray address = "postgresql://bench@records.example/sorvanto?sslrootcert=%2Fhome%2Fa%2F" +
                               QByteArray(80, 'x') + "%2Fca.crt";
    loadWith("<DBLocation>" + databasePath().toUtf8(), "<DBLocation>" + address);
    frmOptions form(context);
    EXPECT_EQ(text(form, "txtDB"), QString::fromLatin1(address));
}

TEST_F(frmOptionsTest, AnAddressWithAPasswordIsNeitherShownNorStored) {
    for (const QByteArray address : {"postgresql://bench:s3cret@records.example/sorvanto",
                                     "postgresql://records.example/sorvanto?password=s3cret",
                                     "postgresql://bench:s3cret@records.example/sorv%zz"}) {
        loadWith("<DBLocation>" + databasePath().toUtf8(), "<DBLocation>" + address);
        frmOptions form(context);
        form.show();
        EXPECT_FALSE(text(form, "txtDB").contains("s3cret")) << address.toStdString();
        EXPECT_FALSE(child<TextBox>(form, "txtDB")->toolTip().contains("s3cret")) << address.toStdString();
        child<TextBox>(form, "txtCity")->setText("Elsewhere");
        const QByteArray before = file();
        click(form, "cmdSave");
        EXPECT_EQ(file(), before) << address.toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(label(form, "lblOpenDB").contains("is not stored"))
            << label(form, "lblOpenDB").toStdString();
        EXPECT_FALSE(label(form, "lblOpenDB").contains("s3cret"));
        EXPECT_EQ(basMain::Options->City(), "Fenwick");
    }
}

TEST_F(frmOptionsTest, CancelLeavesEverything) {
    const QByteArray before = file();
    {
        frmOptions form(context);
        form.show();
        child<TextBox>(form, "txtCity")->setText("Elsewhere");
        click(form, "cmdCancel");
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(file(), before);
    EXPECT_EQ(basMain::Options->City(), "Fenwick");
    frmOptions again(context);
    EXPECT_EQ(text(again, "txtCity"), "Fenwick");
}

TEST_F(frmOptionsTest, AFailingSaveLeavesTheDialogOpenHalfDone) {
    loadWith("<Fax>(555)010-0189</Fax>", "");
    const QByteArray before = file();
    frmOptions form(context);
    EXPECT_EQ(expectReport("frmOptions:Form_Load").number, "91");
    EXPECT_EQ(text(form, "txtDEA"), "123456789");
    EXPECT_EQ(text(form, "txtPhone"), "");
    EXPECT_EQ(text(form, "txtStoreName"), "");
    EXPECT_EQ(text(form, "txtDB"), "");
    form.show();
    child<TextBox>(form, "txtCity")->setText("Elsewhere");
    child<TextBox>(form, "txtPhone")->setText("1");
    click(form, "cmdSave");
    EXPECT_EQ(expectReport("frmOptions:cmdSave_Click").number, "91");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(basMain::Options->City(), "Elsewhere");
    EXPECT_EQ(basMain::Options->Phone(), "(555)010-0188");
    EXPECT_EQ(file(), before);
}

TEST_F(frmOptionsTest, ALanguageThatTheListLacksStopsTheLoading) {
    for (const char* number : {"8", "9", "32767", "-2"}) {
        loadWith("<Language>0", QByteArray("<Language>") + number);
        frmOptions form(context);
        EXPECT_EQ(expectReport("frmOptions:Form_Load").number, "380");
        EXPECT_EQ(text(form, "txtDB"), "");
        EXPECT_FALSE(child<QCheckBox>(form, "chkPatients")->isChecked());
        EXPECT_EQ(text(form, "txtZip"), "54321");
        EXPECT_EQ(child<ChoiceBox>(form, "cboPort")->boxText(), "1");
        const QByteArray before = file();
        click(form, "cmdSave");
        EXPECT_EQ(file(), before) << "what was never loaded is never saved";
    }
}

TEST_F(frmOptionsTest, WhatWasChosenInsteadOfAnUnknownLanguageIsSaved) {
    loadWith("<Language>0", "<Language>8");
    frmOptions form(context);
    EXPECT_EQ(expectReport("frmOptions:Form_Load").number, "380");
    const QByteArray before = file();
    child<ChoiceBox>(form, "cboLanguage")->setListIndex(2);
    click(form, "cmdSave");
    EXPECT_EQ(file(), QByteArray(before).replace("<Language>8<", "<Language>2<"));
}

TEST_F(frmOptionsTest, ABrokenPortNumberStopsTheLoading) {
    loadWith("<CommPort>1", "<CommPort>x");
    frmOptions form(context);
    EXPECT_EQ(expectReport("frmOptions:Form_Load").number, "13");
    EXPECT_EQ(child<ChoiceBox>(form, "cboLanguage")->listIndex(), -1);
}

TEST_F(frmOptionsTest, ADiskThatIsFullIsReportedAndTheOldFileStays) {
    const QByteArray before = file();
    frmOptions form(context);
    form.show();
    child<TextBox>(form, "txtCity")->setText("Elsewhere");
    {
        const support::FullDisk full;
        click(form, "cmdSave");
    }
    expectReport("clsOptions:saveOptions");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(file(), before);
}

TEST_F(frmOptionsTest, WithoutOptionsEachListReportsForItself) {
    basMain::Options.reset();
    frmOptions form(context);
    expectReport("frmOptions:ListPrinters");
    expectReport("frmOptions:ListCurrency");
    expectReport("frmOptions:Form_Load");
    EXPECT_EQ(entries(form, "cboLanguage").size(), 8);
}

TEST_F(frmOptionsTest, ALongPathIsShortenedForTheEyeAlone) {
    const QString path = "/a/very/long/way/to/the/place/where/the/data/of/the/pharmacy/is/kept/sorvanto.mdb";
    basMain::Options->DBLocation(path);
    frmOptions form(context);
    const auto* box = child<TextBox>(form, "txtDB");
    EXPECT_EQ(box->text(), "/a/very/long/way/to/the/place/where/the/.../sorvanto.mdb");
    EXPECT_EQ(box->text().size(), 56);
    EXPECT_EQ(box->property("Tag").toString(), path);
    EXPECT_EQ(box->toolTip(), path);
    EXPECT_TRUE(box->isReadOnly());
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), path);
}

TEST_F(frmOptionsTest, AChosenFileShowsInFullAndTheTipStays) {
    const QString old = databasePath();
    const QString path =
        "/another/very/long/way/to/the/place/where/the/data/of/the/pharmacy/is/kept/sorvanto.mdb";
    frmOptions form(context);
    asker.expectFile("Sorvanto Data|Sorvanto.mdb", path, "");
    click(form, "cmdDB");
    const auto* box = child<TextBox>(form, "txtDB");
    EXPECT_EQ(box->text(), path);
    EXPECT_EQ(box->toolTip(), old);
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), path);
}

TEST_F(frmOptionsTest, ACancelledFileDialogEmptiesThePath) {
    frmOptions form(context);
    asker.expectFile("Sorvanto Data|Sorvanto.mdb", "");
    click(form, "cmdDB");
    EXPECT_EQ(text(form, "txtDB"), "");
    click(form, "cmdSave");
    EXPECT_EQ(basMain::Options->DBLocation(), "");
    EXPECT_TRUE(file().contains("<DBLocation/>")) << file().toStdString();
}

TEST_F(frmOptionsTest, AFailureAtTheTextsOrTheFileIsReportedUnderItsTag) {
    {
        const support::BrokenTranslator broken;
        frmOptions form(context);
        EXPECT_EQ(expectReport("frmOptions:transalteForm").description, "no language");
        EXPECT_EQ(text(form, "txtCity"), "Fenwick") << "the loading goes on";
    }
    frmOptions form(context);
    platform::setAsker(nullptr);
    click(form, "cmdDB");
    platform::setAsker(&asker);
    expectReport("frmOptions:cmdDB_Click");
    EXPECT_EQ(text(form, "txtDB"), child<TextBox>(form, "txtDB")->toolTip());
}

TEST_F(frmOptionsTest, IsShownModallyAndDroppedAfterUse) {
    asker.expectModal("frmOptions", [](QWidget& form) {
        child<TextBox>(form, "txtCity")->setText("Elsewhere");
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    basMain::editOptions();
    asker.expectModal("frmOptions", [](QWidget& form) {
        EXPECT_EQ(child<TextBox>(form, "txtCity")->text(), "Fenwick");
        QTest::keyClick(child<TextBox>(form, "txtCity"), Qt::Key_Return);
    });
    basMain::editOptions();
}

struct Cut {
    QString text;
    int limit;
    QString result;
};

TEST_F(frmOptionsTest, ShortenStringCutsAsToldToTheCharacter) {
    const QString x60(60, 'x');
    const QString folder47 = "C:\\" + QString(44, 'f');
    const Cut table[] = {
        {"", 55, ""},
        {QString(55, 'a'), 55, QString(55, 'a')},
        {x60, 55, x60.left(24) + "..." + x60.left(27)},
        {QString(56, 'a'), 55, QString(24, 'a') + "..." + QString(27, 'a')},
        {x60, 10, "xx...xxxxx"},
        {folder47 + "\\abc.mdb", 55, folder47 + "\\abc.mdb"},
        {folder47 + "f\\abc.mdb", 55, (folder47 + "f").left(45) + "...\\abc.mdb"},
        {folder47 + "/abc/def.mdb", 55, folder47.left(45) + ".../def.mdb"},
        {"C:\\one\\two/three.mdb", 18, "C:\\one..." + u"/three.mdb"_s},
        {"C:\\abcd\\" + QString(52, 'n'), 55, "...\\" + QString(52, 'n')},
    };
    for (const Cut& cut : table)
        EXPECT_EQ(frmOptions::ShortenString(cut.text, cut.limit).toStdString(), cut.result.toStdString())
            << cut.text.toStdString();
}

TEST_F(frmOptionsTest, ACutPathIsOneCharacterLongerThanTheLimit) {
    for (int length = 56; length < 90; ++length) {
        const QString path = u"/"_s.leftJustified(length - 13, 'd') + "/sorvanto.mdb";
        EXPECT_EQ(frmOptions::ShortenString(path, 55).size(), 56) << length;
    }
}

TEST_F(frmOptionsTest, AFileNameThatLeavesNoRoomIsReportedAndGivesNothing) {
    EXPECT_EQ(frmOptions::ShortenString("C:\\abcd\\" + QString(53, 'n'), 55), "");
    EXPECT_EQ(expectReport("frmOptions:ShortenString").number, "5");
    EXPECT_EQ(frmOptions::ShortenString("abcdefgh", 4), "");
    expectReport("frmOptions:ShortenString");
}

TEST_F(frmOptionsTest, APathWithoutRoomShowsEmptyAndTheLoadingGoesOn) {
    const QString path = "/folder/" + QString(60, 'n');
    basMain::Options->DBLocation(path);
    frmOptions form(context);
    expectReport("frmOptions:ShortenString");
    EXPECT_EQ(text(form, "txtDB"), "");
    EXPECT_EQ(child<TextBox>(form, "txtDB")->property("Tag").toString(), path);
    EXPECT_TRUE(child<QCheckBox>(form, "chkPatients")->isChecked());
}

TEST_F(frmOptionsTest, SaysWhatCountsFromTheNextStart) {
    frmOptions form(context);
    EXPECT_EQ(label(form, "lblNextStart"),
              "Language, comm port and the patient screen change with the next start.");
}

TEST_F(frmOptionsTest, SaysWhichDatabaseIsOpenWhateverTheOptionsSay) {
    {
        frmOptions form(context);
        EXPECT_EQ(label(form, "lblOpenDB"), "No database is open. The one chosen here is opened at once.");
    }
    createDatabase();
    sorvanto::openDB();
    basMain::Options->DBLocation(u"/elsewhere/other.mdb"_s);
    frmOptions form(context);
    EXPECT_TRUE(label(form, "lblOpenDB").startsWith(u"Open now: "_s));
    EXPECT_TRUE(
        label(form, "lblOpenDB").contains(u"sorvanto.mdb. Another one is opened at the next start."_s));
    EXPECT_EQ(child<QLabel>(form, "lblOpenDB")->toolTip(), sorvanto::databaseOpen(context));
    EXPECT_FALSE(sorvanto::databaseOpen(context).isEmpty());
}

}  // namespace
