// The dialog of a server: what it takes, what it refuses, and that a trial holds nobody up.
#include "config/ServerDialog.h"

#include "config/ServerTexts.h"
#include "platform/data/DataLocation.h"
#include "platform/widgets/Boxes.h"
#include "support/Child.h"
#include "support/SilentPort.h"
#include "support/TestProgram.h"
#include "support/Waiting.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using platform::TextBox;
using sorvanto::ServerDialog;
using support::child;

namespace {

class ServerDialogTest : public support::TestProgram {
protected:
    QString silentAddress() const {
        return u"postgresql://bench@127.0.0.1:%1/sorvanto"_s.arg(silent.number());
    }

    static QString box(ServerDialog& dialog, const QString& name) {
        return child<TextBox>(dialog, name)->text();
    }
    static void type(ServerDialog& dialog, const QString& name, const QString& text) {
        child<TextBox>(dialog, name)->setText(text);
    }
    static QPushButton& button(ServerDialog& dialog, const QString& name) {
        return *child<QPushButton>(dialog, name);
    }
    static QString plain(const QPushButton& button) { return button.text().remove('&'_L1); }
    static QString result(ServerDialog& dialog) { return child<QLabel>(dialog, "lblResult")->text(); }

    support::SilentPort silent;
};

TEST_F(ServerDialogTest, BeginsWithWhatIsUsual) {
    ServerDialog dialog(u"/home/x/sorvanto.mdb"_s);
    EXPECT_EQ(box(dialog, "txtComputer"), "");
    EXPECT_EQ(box(dialog, "txtPort"), "5432");
    EXPECT_EQ(box(dialog, "txtDatabase"), "sorvanto");
    EXPECT_EQ(box(dialog, "txtAccount"), "bench");
    EXPECT_FALSE(button(dialog, "cmdTry").isEnabled()) << "no computer is named";
}

TEST_F(ServerDialogTest, ShowsTheServerOfTheOptions) {
    ServerDialog dialog(u"postgresql://rx@records.example:5433/shop?sslrootcert=/x/ca.crt&sslkey=/x/y"_s);
    EXPECT_EQ(box(dialog, "txtComputer"), "records.example");
    EXPECT_EQ(box(dialog, "txtPort"), "5433");
    EXPECT_EQ(box(dialog, "txtDatabase"), "shop");
    EXPECT_EQ(box(dialog, "txtAccount"), "rx");
    EXPECT_EQ(box(dialog, "txtCertificate"), "/x/ca.crt");
    EXPECT_TRUE(button(dialog, "cmdTry").isEnabled());
}

TEST_F(ServerDialogTest, AWholeAddressInTheFirstBoxIsTakenApart) {
    ServerDialog dialog({});
    type(dialog, "txtComputer", u"postgresql://rx@records.example:5433/shop"_s);
    EXPECT_EQ(box(dialog, "txtComputer"), "records.example");
    EXPECT_EQ(box(dialog, "txtDatabase"), "shop");
    EXPECT_EQ(box(dialog, "txtAccount"), "rx");
    EXPECT_EQ(result(dialog), "");
}

TEST_F(ServerDialogTest, APasswordIsRefusedAndSaidWhereItBelongs) {
    ServerDialog dialog({});
    for (const char* text : {"postgresql://bench:s3cret@records.example/sorvanto",
                             "postgresql://records.example/sorvanto?password=s3cret"}) {
        type(dialog, "txtComputer", QString::fromLatin1(text));
        EXPECT_TRUE(result(dialog).contains(".pgpass")) << text;
        EXPECT_FALSE(result(dialog).contains("s3cret")) << text;
        EXPECT_FALSE(button(dialog, "cmdTry").isEnabled()) << text;
    }
    for (const char* text :
         {"bench:s3cret@records.example", "host=x password=s3cret", "records.example/sorvanto"}) {
        type(dialog, "txtComputer", QString::fromLatin1(text));
        EXPECT_EQ(result(dialog), "This is not the name of a computer.") << text;
        EXPECT_FALSE(button(dialog, "cmdTry").isEnabled()) << text;
    }
}

TEST_F(ServerDialogTest, APortIsANumber) {
    ServerDialog dialog({});
    type(dialog, "txtComputer", u"records.example"_s);
    for (const char* port : {"0", "65536", "x", "-1", "5432x"}) {
        type(dialog, "txtPort", QString::fromLatin1(port));
        EXPECT_EQ(result(dialog), "A port is a number from 1 to 65535.") << port;
        EXPECT_FALSE(button(dialog, "cmdTry").isEnabled()) << port;
    }
    type(dialog, "txtPort", u"65535"_s);
    EXPECT_EQ(result(dialog), "");
}

TEST_F(ServerDialogTest, TheWaitIsShownAndStopped) {
    ServerDialog dialog(silentAddress());
    dialog.show();
    QPushButton& tryButton = button(dialog, "cmdTry");
    tryButton.click();
    EXPECT_EQ(result(dialog), u"Asking the server\u2026"_s);
    EXPECT_TRUE(child<QProgressBar>(dialog, "prgWait")->isVisible());
    EXPECT_EQ(plain(tryButton), "Stop");
    EXPECT_FALSE(child<TextBox>(dialog, "txtComputer")->isEnabled());
    EXPECT_TRUE(support::waitFor([&] { return silent.hasCaller(); })) << "the window lives meanwhile";
    tryButton.click();
    EXPECT_TRUE(support::waitFor([&] { return plain(tryButton) == "Try"_L1; }));
    EXPECT_EQ(result(dialog), "Stopped. It is not known whether the server answers.");
    EXPECT_FALSE(child<QProgressBar>(dialog, "prgWait")->isVisible());
    EXPECT_TRUE(child<TextBox>(dialog, "txtComputer")->isEnabled());
}

TEST_F(ServerDialogTest, WhatCameOfATrialStandsUntilSomethingElseIsTyped) {
    const QString address = silentAddress() + u"?keepalives=1"_s;
    silent.close();
    ServerDialog dialog(address);
    dialog.show();
    button(dialog, "cmdTry").click();
    EXPECT_TRUE(support::waitFor([&] { return result(dialog).startsWith("Nothing answers there."); }))
        << result(dialog).toStdString();
    type(dialog, "txtDatabase", u"shop"_s);
    EXPECT_EQ(result(dialog), "");
    EXPECT_TRUE(button(dialog, "cmdTry").isEnabled());
}

TEST_F(ServerDialogTest, AnAddressIsTakenWithoutATrialAndNeverWhileItIsNotWhole) {
    ServerDialog dialog({});
    EXPECT_FALSE(button(dialog, "cmdOK").isEnabled()) << "no computer is named";
    type(dialog, "txtComputer", u"records.example"_s);
    EXPECT_TRUE(button(dialog, "cmdOK").isEnabled());
    type(dialog, "txtPort", u"0"_s);
    EXPECT_FALSE(button(dialog, "cmdOK").isEnabled());
    type(dialog, "txtPort", u"5433"_s);
    button(dialog, "cmdOK").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.address(), "postgresql://bench@records.example:5433/sorvanto");
}

TEST_F(ServerDialogTest, AnAddressThatNamesAServiceAloneCanBeTried) {
    const QString address = u"postgresql:///?service=shop"_s;
    ServerDialog dialog(address);
    EXPECT_TRUE(button(dialog, "cmdTry").isEnabled());
    EXPECT_EQ(dialog.address(), address);
    ServerDialog typed({});
    type(typed, "txtComputer", address);
    EXPECT_TRUE(button(typed, "cmdTry").isEnabled());
    EXPECT_EQ(typed.address(), address);
}

TEST_F(ServerDialogTest, SeveralComputersHaveOnePortOrOneEach) {
    ServerDialog dialog({});
    type(dialog, "txtComputer", u"one.example,two.example"_s);
    for (const char* ports : {"5432", "5432,5433", ""}) {
        type(dialog, "txtPort", QString::fromLatin1(ports));
        EXPECT_EQ(result(dialog), "") << ports;
        EXPECT_TRUE(platform::DataLocation(dialog.address()).isServer()) << ports;
    }
    for (const char* ports : {"5432,5433,5434", "5432,x", "5432,70000"}) {
        type(dialog, "txtPort", QString::fromLatin1(ports));
        EXPECT_EQ(result(dialog), "A port is a number from 1 to 65535.") << ports;
    }
}

TEST_F(ServerDialogTest, ClosingDuringATrialEndsIt) {
    ServerDialog dialog(silentAddress());
    dialog.show();
    button(dialog, "cmdTry").click();
    button(dialog, "cmdCancel").click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(child<QProgressBar>(dialog, "prgWait")->isVisible());
}

TEST_F(ServerDialogTest, ACertificateIsChosen) {
    ServerDialog dialog({});
    asker.expectFile("Certificate|*.crt", "/x/ca.crt");
    button(dialog, "cmdCertificate").click();
    EXPECT_EQ(box(dialog, "txtCertificate"), "/x/ca.crt");
    asker.expectFile("Certificate|*.crt", "");
    button(dialog, "cmdCertificate").click();
    EXPECT_EQ(box(dialog, "txtCertificate"), "/x/ca.crt") << "as it was";
}

TEST_F(ServerDialogTest, EachEndHasASentenceOfItsOwn) {
    using platform::postgres::TrialEnd;
    QSet<QString> sentences;
    for (int end = 0; end <= static_cast<int>(TrialEnd::Stopped); ++end)
        sentences << sorvanto::trialText(static_cast<TrialEnd>(end), 10);
    EXPECT_EQ(sentences.size(), static_cast<int>(TrialEnd::Stopped) + 1);
}

}  // namespace
