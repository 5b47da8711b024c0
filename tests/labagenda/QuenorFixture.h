#pragma once

#include "labagenda/Agenda.h"
#include "labagenda/TFmMain.h"
#include "tests/core/CoreFixture.h"

#include <QDate>
#include <QTime>
#include <memory>

// A branch "CTR" whose laboratory opens on weekdays in the afternoon 13:00-15:30 and the night 18:00-19:00 (no
// morning), on Saturdays 08:00-10:00, in sessions of one hour; computers 1 (INTERNET), 2 (INTERNET and CALL,
// inactive) and 3 (MULTIMÍDIA), and the other unit "OUT" with its own computer 1 (INTERNET). Two students, a
// teacher and an ordinary program user holding MitQuenor.
class QuenorTest : public CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's connection and session become the user's, and the main window opens on them.
    void entraNoPrograma();

    static QDate segunda() { return QDate(2026, 12, 14); }
    static QTime hora(const QString& hhmm) { return QTime::fromString(hhmm, "HH:mm"); }

    // An active session written as the administrator; quem is "A<code>", "P<code>" or a name of another unit.
    void sessao(const QString& uni, int cpd, const QDate& dia, const QString& inicio, const QString& fim,
                const QString& quem, const QString& atv = "S");
    // One value of the first row of a statement run as the administrator.
    // The sessions as "uni/cpd date HH:mm-HH:mm atv user", in key order.
    QString sessoes();

    db::Connection& usuario() { return CoreTest::sessao(usuario_); }
    QString usuario_;
    std::unique_ptr<quenor::TFmMain> principal;
};
