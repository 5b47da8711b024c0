/*
 * Books, cancels and counts activity places against a real database, first through the server's
 * functions and then through the booking screen, its dialog and the weekly agenda. ReservasLVTest
 * lays down teachers, slots, enrolments and the capacity, and its tests call `reserva` on users'
 * own connections, reading refusals as SQLSTATE plus message and the stored rows through
 * `reservas`. ReservasTelaLVTest builds on that data, logs the application in and adds three
 * bookings, so the grid starts with one CFE place left. Dates hang on the server's current day,
 * except in the New Year test, which uses fixed ones.
 */
#include "classes/courseline/TFrmCadResHorAtvLV.h"
#include "classes/courseline/TFrmResHorAtvLV.h"
#include "classes/courseline/TQrImpResHorAtvLV.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/Recusa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::recusa;

// Teachers 10 "PROF ANA" and 11 "PROF BIA" serve LV1 (English) with a 14:00-15:00 slot on the weekday of the
// day a week from today (`dia`); teacher 12 "PROF CAIO" has the slot but teaches no course-line level. Students
// 1 to 5 are enrolled in LV1; a CFE start takes 4.
class ReservasLVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        // Nom_Hor is the name that the slot function and the grid show, hence the distinct short
        // names beside Nom_Cop.
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
            "SELECT n, 'PROFESSOR ' || n, CASE n WHEN 10 THEN 'PROF ANA' WHEN 11 THEN 'PROF BIA' ELSE 'PROF CAIO' END, "
            "'A', 'F', 'RUA A', 'NITERÓI', 'RJ', '24000-000' FROM generate_series(10, 12) n");
        sql("INSERT INTO TbProfIdioma (Cod_Pro, Cod_Idi) VALUES (10, 'I'), (11, 'I'), (12, 'I')");
        // Teacher 12 gets the same course and level but in period 2026/1, while the bookings here
        // are for 9999/9; this is what makes his slot unusable.
        sql("INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 50, 1, 10), "
            "('9999/9', 50, 1, 11), ('2026/1', 50, 1, 12)");
        // A week from today has today's weekday, so these slots also serve today. The tests that
        // book for today or open the screen on today depend on it.
        sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) SELECT n, extract(isodow FROM current_date + 7), "
            "'14:00', '15:00' FROM generate_series(10, 12) n");
        // Students 1 and 2 already exist after the base SetUp; 3 to 5 must be added before the
        // enrolment loop reaches them.
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) SELECT n, 'ALUNO ' || n, 'M', 'CTR', 'A' "
            "FROM generate_series(3, 5) n");
        for (int aluno = 1; aluno <= 5; ++aluno)
            matriculaLV(aluno, 1);
        sql("UPDATE TbParametros SET iQtdAluCFE = 4");
        // Taken from the server, not from the workstation's clock, so that it agrees with the
        // current_date used in the statements.
        dia = linhas("SELECT current_date + 7");
    }

    // Calls the booking function as the screen's user would. The end is one hour after the start,
    // so "15:00" asks for 15:00-16:00, and an empty `data` means `dia`. A refusal leaves as a
    // database error, which `recusa` turns into text.
    void reserva(db::Connection& c, int aluno, int professor, const QString& atividade, const QString& hora = "14:00",
                 const QString& data = {})
    {
        db::Query q(c, "SELECT dbo.SpReservaHorarioLV(50, 1, :a, :p, :d, :hi, :hf, :atv)");
        q.bind("a", aluno)
            .bind("p", professor)
            .bind("d", QDate::fromString(data.isEmpty() ? dia : data, Qt::ISODate))
            .bind("hi", QTime::fromString(hora, "hh:mm"))
            .bind("hf", QTime::fromString(hora, "hh:mm").addSecs(3600))
            .bind("atv", atividade)
            .exec();
    }
    // Ordered by teacher and then student, so the expected text doesn't depend on the order of
    // booking. An empty table gives an empty string.
    QString reservas()
    {
        return linhas("SELECT Cod_Alu, Cod_Pro, sFlgAtvLV FROM TbSesAgnLV ORDER BY Cod_Pro, Cod_Alu");
    }

    // The server's current date plus seven days, as ISO text.
    QString dia;
};

// Places are counted per teacher and start, and question sessions use them up too: two TDP and one
// CFE leave one of the four. The limit is tested only when a CFE is booked, so student 5 is
// refused with teacher 10 as CFE, taken there as TDP, and taken as CFE with teacher 11.
TEST_F(ReservasLVTest, TheCapacityOfACFEStartIsTheServers)
{
    db::Connection& sec = usuario("RESLV", {"MitResAtvLV"});
    reserva(sec, 1, 10, "TDP");
    reserva(sec, 2, 10, "TDP");
    reserva(sec, 3, 10, "CFE");
    // The function reports bookings made, not places left, and lists teacher 11 with 0 though
    // nobody booked with him.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cod_Pro, Nom_Hor, dHorIni, Reservas FROM FnHorariosLV(50, 1, '%1') ORDER BY 1").arg(dia)),
              "10 PROF ANA 14:00:00.000 3 | 11 PROF BIA 14:00:00.000 0");
    reserva(sec, 4, 10, "CFE");  // the fourth place
    EXPECT_EQ(recusa([&] { reserva(sec, 5, 10, "CFE"); }), "23514 Horário Completo");
    reserva(sec, 5, 10, "TDP");  // a question session has no limit
    reserva(sec, 5, 11, "CFE");
    EXPECT_EQ(reservas(), "1 10 TDP | 2 10 TDP | 3 10 CFE | 4 10 CFE | 5 10 TDP | 5 11 CFE");
    EXPECT_EQ(linhas("SELECT to_char(dDatHorIni, 'HH24:MI'), to_char(dDatHorFim, 'HH24:MI') FROM TbSesAgnLV WHERE Cod_Alu = 3"),
              "14:00 15:00");
}

// Each refusal changes one thing in a booking that would otherwise pass, so the message can be
// tied to its cause.
TEST_F(ReservasLVTest, OnlyASlotOfATeacherOfTheLevelOnceForAStudent)
{
    db::Connection& sec = usuario("RESLV2", {"MitResAtvLV"});
    reserva(sec, 1, 10, "TDP");
    // Changing the activity doesn't make it another booking: student, teacher and start already
    // decide the duplicate.
    EXPECT_EQ(recusa([&] { reserva(sec, 1, 10, "CFE"); }), "23505 O horário já está reservado para o aluno.");
    reserva(sec, 1, 11, "TDP");  // another teacher
    const QString foraDoNivel = "22023 O professor(a) não atende o nível neste horário.";
    // The three cases share one message: an hour without a slot, a teacher whose level belongs to
    // another period, and a date one weekday later than the slot.
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 10, "TDP", "15:00"); }), foraDoNivel);
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 12, "TDP"); }), foraDoNivel);
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 10, "TDP", "14:00", linhas("SELECT current_date + 8")); }), foraDoNivel);
    EXPECT_TRUE(recusa([&] { reserva(sec, 9, 10, "TDP"); }).endsWith("Aluno não matriculado no nível."));
    EXPECT_TRUE(recusa([&] { reserva(sec, 2, 10, "XYZ"); }).endsWith("Atividade inválida."));
    // 42501 is PostgreSQL's code for insufficient privilege: this user holds a right, but not the
    // booking one.
    EXPECT_TRUE(recusa([&] { reserva(usuario("RESSEM", {"MitOpeCPLV"}), 2, 10, "TDP"); }).startsWith("42501"));
    // Even a user who may book can't insert into the table directly; the booking has to pass
    // through the function and its checks.
    EXPECT_TRUE(recusa([&] {
                    db::Query(sec, "INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni) "
                                   "VALUES ('9999/9', 50, 1, 1, 3, 10, now())")
                        .exec();
                }).startsWith("42501"));
    EXPECT_EQ(reservas(), "1 10 TDP | 1 11 TDP");
}

// A booking of an earlier day could never be cancelled: only today and later days are booked.
TEST_F(ReservasLVTest, ABookingOfAnEarlierDayIsRefused)
{
    db::Connection& sec = usuario("RESLV3", {"MitResAtvLV"});
    // Both offsets are whole weeks (700 is 100 weeks), so the weekday has a slot and the refusal
    // can come only from the date. The loop's `dia` hides the member of the same name and holds a
    // query.
    for (const char* dia : {"SELECT current_date - 7", "SELECT current_date - 700"})
        EXPECT_EQ(recusa([&] { reserva(sec, 2, 10, "TDP", "14:00", linhas(dia)); }),
                  "23514 Não é possível reservar horário com data menor que a data atual.")
            << dia;
    EXPECT_EQ(reservas(), "");
    // Today is taken at whatever hour the test runs, even after 14:00: the day is compared, not
    // the time.
    reserva(sec, 2, 10, "TDP", "14:00", linhas("SELECT current_date"));
    EXPECT_EQ(reservas(), "2 10 TDP");
}

// With capacity 1, the second workstation must neither slip past the uncommitted booking nor be
// told that the start is full before the first one commits.
TEST_F(ReservasLVTest, TwoWorkstationsOnTheLastPlaceBookOne)
{
    sql("UPDATE TbParametros SET iQtdAluCFE = 1");
    db::Connection& a = usuario("RESLVA", {"MitResAtvLV"});
    db::Connection& b = usuario("RESLVB", {"MitResAtvLV"});
    {
        db::Transaction t(a);
        reserva(a, 1, 10, "CFE");
        // The other workstation waits for the start: here its lock-wait limit gives up first.
        b.execute("SET lock_timeout = '300ms'");
        // 55P03 is PostgreSQL's code for a lock not obtained. It shows that the second booking was
        // waiting, where a plain count would have missed the uncommitted row and let it in.
        EXPECT_TRUE(recusa([&] { reserva(b, 2, 10, "CFE"); }).startsWith("55P03"));
        t.commit();
    }
    // After the commit the lock is free and the count sees 1 of 1, so the same request now gets
    // the real answer.
    EXPECT_EQ(recusa([&] { reserva(b, 2, 10, "CFE"); }), "23514 Horário Completo");
    EXPECT_EQ(reservas(), "1 10 CFE");
}

// The places are counted under a lock on the slot: a workstation whose snapshot is older than that lock would count
// without the booking it waited for, so it is refused outside READ COMMITTED.
TEST_F(ReservasLVTest, UnderAnOlderSnapshotTheLastPlaceIsRefusedNotTakenTwice)
{
    sql("UPDATE TbParametros SET iQtdAluCFE = 1");
    db::Connection& a = usuario("RESLVA", {"MitResAtvLV"});
    db::Connection& b = usuario("RESLVB", {"MitResAtvLV"});
    for (const char* nivel : {"REPEATABLE READ", "SERIALIZABLE"}) {
        b.execute(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(nivel));
        // In PostgreSQL the snapshot of these levels is taken by the first query, not by BEGIN.
        // Without this read, the transaction would have no snapshot older than the other
        // workstation's booking.
        b.execute("SELECT count(*) FROM TbSesAgnLV");
        // Never committed, so the booking is undone when the round ends and the next level finds
        // the place free again.
        db::Transaction t(a);
        reserva(a, 1, 10, "CFE");
        // Both connections run on this one thread and no lock limit is set here, so the isolation
        // level must be refused before waiting for the slot; otherwise the call would wait for a
        // transaction that cannot end.
        EXPECT_EQ(recusa([&] { reserva(b, 2, 10, "CFE"); }),
                  QStringLiteral("25000 Esta operação só é feita no nível de isolamento READ COMMITTED, o dos programas (a "
                                 "transação está em %1).").arg(nivel));
        // The refusal leaves the transaction aborted, and the connection takes no new BEGIN until
        // it is rolled back.
        b.execute("ROLLBACK");
    }
    EXPECT_EQ(reservas(), "");
}

TEST_F(ReservasLVTest, CancellingAndTheCapacity)
{
    db::Connection& sec = usuario("RESLVC", {"MitResAtvLV"});
    // Written directly, since the booking function refuses yesterday and has no slot at these
    // hours. The times sit close to midnight on both sides to show that the day decides.
    sql("INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, sFlgAtvLV) VALUES "
        "('9999/9', 50, 1, 1, 1, 10, current_date - 1 + time '23:00', 'TDP'), "
        "('9999/9', 50, 1, 1, 2, 10, current_date + time '00:01', 'TDP')");
    // `quando` is an SQL expression, so the start is worked out from the server's date, as in the
    // rows above.
    const auto cancela = [&](int aluno, const QString& quando) {
        db::Query q(sec, QStringLiteral("SELECT dbo.SpCancelaReservaLV(50, 1, :a, 10, (%1)::timestamp)").arg(quando));
        q.bind("a", aluno).exec();
    };
    EXPECT_TRUE(recusa([&] { cancela(1, "current_date - 1 + time '23:00'"); })
                    .endsWith("Não é possível excluir o horário com data menor que a data atual."));
    cancela(2, "current_date + time '00:01'");  // earlier today
    // Cancelling twice is an error, not a silent success.
    EXPECT_TRUE(recusa([&] { cancela(2, "current_date + time '00:01'"); }).endsWith("Reserva não encontrada."));
    EXPECT_EQ(reservas(), "1 10 TDP");

    const auto capacidade = [&](db::Connection& c, int n) { db::callFunction(c, "SpGrvQtdAluCFE", {{"QtdAluCFE", n}}); };
    // The values just outside the range; 10, the highest one accepted, is stored below.
    for (int n : {0, 11})
        EXPECT_TRUE(recusa([&] { capacidade(sec, n); }).startsWith("22023")) << n;
    EXPECT_TRUE(recusa([&] { capacidade(usuario("RESLVD", {}), 5); }).startsWith("42501"));
    capacidade(sec, 10);
    EXPECT_EQ(linhas("SELECT iQtdAluCFE FROM TbParametros"), "10");
}

TEST_F(ReservasLVTest, TheWeekdayIsIsoWhateverTheServersLanguage)
{
    sql("SET lc_time = 'C'");
    // The fixture's slots fall on today's weekday, which may be a Sunday or a Monday and would add
    // rows to the answers.
    sql("DELETE FROM TbDspProfLV");
    // ISO numbering: 7 is Sunday and 1 is Monday.
    sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES (10, 7, '09:00', '10:00'), "
        "(10, 1, '10:00', '11:00')");
    // The next Sunday, one to seven days ahead: `dow` is 0 on Sunday, so a Wednesday (3) gives 7 -
    // 3 = 4 days, and a Sunday gives the full 7.
    const QString domingo = linhas("SELECT current_date + 7 - extract(dow FROM current_date)::integer");
    EXPECT_EQ(linhas(QStringLiteral("SELECT dHorIni FROM FnHorariosLV(50, 1, '%1')").arg(domingo)), "09:00:00.000");
    EXPECT_EQ(linhas(QStringLiteral("SELECT dHorIni FROM FnHorariosLV(50, 1, '%1'::date + 1)").arg(domingo)), "10:00:00.000");
}

// The screen and its dialog on a secretary's connection.
class ReservasTelaLVTest : public ReservasLVTest {
protected:
    void SetUp() override
    {
        ReservasLVTest::SetUp();
        entraComo(criaUsuario("RESTELA", "SENHA12", {"MitResAtvLV"}));
        // The bookings and enrolments of the fixture belong to this period, so the screen's
        // session must be set to it.
        App::instance().session().sNumPerLV = "9999/9";
        // Two teachers of the same timetable name stay two columns.
        sql("UPDATE TbProfessor SET Nom_Hor = 'PROF ANA' WHERE Cod_Pro = 11");
        // One CFE and two TDP with teacher 10: three of the four places are taken and teacher 11
        // has none.
        sql("INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV) "
            "SELECT '9999/9', 50, 1, 1, n, 10, current_date + 7 + time '14:00', current_date + 7 + time '15:00', "
            "CASE WHEN n = 1 THEN 'CFE' ELSE 'TDP' END FROM generate_series(1, 3) n");
    }
    // Opens the screen on the fixture's day. Activity, level and date are set before MontaGrade,
    // which builds the grid from them.
    std::unique_ptr<TFrmResHorAtvLV> abre(bool cfe)
    {
        auto f = std::make_unique<TFrmResHorAtvLV>();
        // The unique_ptr owns the form; if closing also deleted it, it would be destroyed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        (cfe ? f->RbtCFE : f->RbtTDP)->setChecked(true);
        f->CbxNivel->setCurrentIndex(0);
        f->EdtData->setText(QDate::fromString(dia, Qt::ISODate).toString("dd/MM/yyyy"));
        f->MontaGrade();
        return f;
    }
    // A cell that was never filled has no item in a QTableWidget; it reads here as empty text.
    static QString celula(const TFrmResHorAtvLV& f, int linha, int coluna)
    {
        const QTableWidgetItem* i = f.GrdHorarios->item(linha, coluna);
        return i ? i->text() : QString();
    }
    static QStringList inicios(const TFrmCadResHorAtvLV& d)
    {
        QStringList s;
        for (int i = 0; i < d.CbxHoraIni->count(); ++i)
            s << d.CbxHoraIni->itemText(i);
        return s;
    }
};

// Row 0 carries the headings, row 1 the teachers and row 2 the 14:00 slot; column 0 holds the
// hours, 1 teacher 10 and 2 teacher 11. The places shown are 4 - 3 = 1 and 4 - 0 = 4.
TEST_F(ReservasTelaLVTest, TheGridAndTheLastPlaceOfACFE)
{
    auto f = abre(true);
    EXPECT_EQ(f->SpnQtdAluCFE->value(), 4);
    ASSERT_EQ(f->GrdHorarios->columnCount(), 3);
    EXPECT_EQ(celula(*f, 0, 0), "Horário");
    EXPECT_EQ(celula(*f, 2, 0), "14:00 - 15:00");
    EXPECT_EQ(QStringList({celula(*f, 1, 1), celula(*f, 2, 1), celula(*f, 2, 2)}),
              (QStringList{"PROF ANA", "Disponível -> 1 vaga(s)", "Disponível -> 4 vaga(s)"}));
    EXPECT_TRUE(f->BtnMarcar->isEnabled());

    // Must be set before MarcaDesmarca, which opens the dialog and gets its result from this
    // handler.
    prompts.onDialog([&](QDialog& d) {
        auto& r = dynamic_cast<TFrmCadResHorAtvLV&>(d);
        r.DefineAluno(4, "ALUNO 4");
        // Chosen by code, since both teachers carry the same timetable name here.
        r.CbxProfessor->setCurrentIndex(r.CbxProfessor->findData(10));
        EXPECT_EQ(inicios(r), QStringList{"14:00"});
        r.CbxHoraIni->setCurrentIndex(0);
        EXPECT_EQ(r.EdtHoraFim->text(), "15:00");
        EXPECT_FALSE(r.EdtHoraFim->isEnabled());
        r.BtnOK->click();
        return r.result();
    });
    f->MarcaDesmarca();
    EXPECT_EQ(celula(*f, 2, 1), "Horário Completo");
    TFrmCadResHorAtvLV cfe("CFE", "Conversation and Final Evaluation", QDate::fromString(dia, Qt::ISODate), 50, 1, "LV1");
    cfe.CbxProfessor->setCurrentIndex(cfe.CbxProfessor->findData(10));
    // A full start isn't offered for a CFE, while the TDP dialog below still offers it and leaves
    // the end hour open to editing.
    EXPECT_TRUE(inicios(cfe).isEmpty());
    TFrmCadResHorAtvLV tdp("TDP", "Tira Dúvidas Presencial", QDate::fromString(dia, Qt::ISODate), 50, 1, "LV1");
    tdp.CbxProfessor->setCurrentIndex(tdp.CbxProfessor->findData(10));
    EXPECT_EQ(inicios(tdp), QStringList{"14:00"});
    EXPECT_TRUE(tdp.EdtHoraFim->isEnabled());
    // Switching the activity redraws the grid by itself, and the cell changes from places left to
    // bookings made.
    f->RbtTDP->setChecked(true);
    EXPECT_EQ(celula(*f, 2, 1), "Disponível -> 4 reserva(s) feita(s)");

    // The place taken meanwhile: the refusal is shown and the dialog stays, read again.
    TFrmCadResHorAtvLV outra("CFE", "Conversation and Final Evaluation", QDate::fromString(dia, Qt::ISODate), 50, 1, "LV1");
    outra.DefineAluno(5, "ALUNO 5");
    outra.CbxProfessor->setCurrentIndex(outra.CbxProfessor->findData(11));
    outra.CbxHoraIni->setCurrentIndex(0);
    // Changed behind the dialog, after it has offered 14:00. Teacher 11 has no bookings, but with
    // capacity 0 the server finds the start full.
    sql("UPDATE TbParametros SET iQtdAluCFE = 0");
    outra.BtnOK->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Horário Completo"});
    EXPECT_NE(outra.result(), QDialog::Accepted);
    EXPECT_TRUE(inicios(outra).isEmpty());
}

// It opens on the first level and the server's today, whose weekday the teachers serve here.
TEST_F(ReservasTelaLVTest, OpensOnTheFirstLevelAndToday)
{
    TFrmResHorAtvLV f;
    EXPECT_EQ(f.CbxNivel->currentIndex(), 0);
    EXPECT_EQ(f.EdtData->text(), QDate::fromString(um("SELECT current_date"), Qt::ISODate).toString("dd/MM/yyyy"));
    EXPECT_GT(f.GrdHorarios->rowCount(), 0);
    EXPECT_TRUE(f.BtnMarcar->isEnabled());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(ReservasTelaLVTest, ALevelWithoutTeachersOnThatWeekdayAndTheCapacity)
{
    auto f = abre(false);
    // Drops what opening the screen may have shown, so that the count below covers only the next
    // grid.
    prompts.clear();
    f->EdtData->setText(QDate::fromString(dia, Qt::ISODate).addDays(1).toString("dd/MM/yyyy"));
    f->MontaGrade();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith("Não há professor(a) designado(a) para o nível informado"));
    EXPECT_EQ(f->GrdHorarios->rowCount(), 0);
    EXPECT_FALSE(f->BtnMarcar->isEnabled());
    // Changing the value is enough to store it; no button is pressed.
    f->SpnQtdAluCFE->setValue(6);
    EXPECT_EQ(linhas("SELECT iQtdAluCFE FROM TbParametros"), "6");
}

TEST_F(ReservasTelaLVTest, CancellingFromTheDialog)
{
    // Yesterday's booking, added to the one a week ahead from the fixture, gives the student two
    // rows.
    sql("INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV) "
        "VALUES ('9999/9', 50, 1, 1, 1, 10, current_date - 1 + time '09:00', current_date - 1 + time '10:00', 'CFE')");
    TFrmCadResHorAtvLV d("CFE", "Conversation and Final Evaluation", QDate::fromString(dia, Qt::ISODate), 50, 1, "LV1");
    d.DefineAluno(1, "ANA SOUZA");
    ASSERT_EQ(d.GrdReservas->rowCount(), 2);
    EXPECT_EQ(d.GrdReservas->currentRow(), 0);  // the dialog's date first
    // The refused row goes first: it stays in the grid, so row 0 is still the booking that can be
    // cancelled.
    d.GrdReservas->setCurrentCell(1, 0);
    d.Desmarca();
    EXPECT_EQ(prompts.texts(), QStringList{"Não é possível excluir o horário com data menor que a data atual."});
    d.GrdReservas->setCurrentCell(0, 0);
    d.Desmarca();
    EXPECT_EQ(d.GrdReservas->rowCount(), 1);
    EXPECT_EQ(linhas("SELECT count(*) FROM TbSesAgnLV WHERE Cod_Alu = 1"), "1");
}

TEST_F(ReservasTelaLVTest, TheWeekAcrossNewYear)
{
    // The fixture's bookings move with the current date and could fall within the week under test.
    sql("DELETE FROM TbSesAgnLV");
    sql("INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV) VALUES "
        "('9999/9', 50, 1, 1, 1, 10, '2026-12-28 14:00', '2026-12-28 15:00', 'CFE'), "
        "('9999/9', 50, 1, 1, 2, 11, '2027-01-02 09:00', '2027-01-02 10:00', 'TDP'), "
        "('9999/9', 50, 1, 1, 3, 11, '2027-01-03 09:00', '2027-01-03 10:00', 'TDP')");
    const QList<lirvane::LinhaAgendaLV> semana = lirvane::QryImpResHorAtvLV(App::instance().DtbRADEZE(), QDate(2026, 12, 31));
    // The week runs from Sunday 27/12 to Saturday 02/01. Five days without bookings give one line
    // each and the two booked days one each, which makes 7; the booking of 03/01 stays out.
    ASSERT_EQ(semana.size(), 7);
    const report::PageModel agenda = TQrImpResHorAtvLV::Gera(semana);
    EXPECT_EQ(testsupport::textosIlegiveis(agenda), QStringList());
    const QStringList textos = agenda.pages.at(0).texts();
    EXPECT_TRUE(textos.contains("Dia: Domingo - 27/12/2026 - Não há agendamento para este dia.")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Dia: Segunda - 28/12/2026"));
    EXPECT_TRUE(textos.contains("Dia: Sábado - 02/01/2027"));
    EXPECT_TRUE(textos.contains("2 - BETO LIMA"));
    EXPECT_TRUE(textos.contains("CFE - Conversation and Final Evaluation"));
    EXPECT_FALSE(textos.contains("3 - ALUNO 3"));  // the next week
    EXPECT_EQ(textos.count("Aluno"), 2);  // no inner headings under an empty day
    // Empty days are printed only within a week that has some booking; a week with none gives an
    // empty report.
    EXPECT_TRUE(TQrImpResHorAtvLV::Gera(lirvane::QryImpResHorAtvLV(App::instance().DtbRADEZE(), QDate(2026, 12, 20)))
                    .isEmpty());
    auto f = abre(false);
    f->EdtData->clear();
    prompts.clear();
    f->ConsultaAgenda();
    EXPECT_EQ(prompts.texts(), QStringList{"Informe uma data na semana que deseja consultar."});
}

TEST_F(ReservasTelaLVTest, QuenorOnlyBesideTheProgram)
{
    QStringList iniciados;
    // Replaces the launcher with one that notes the path and reports success, so no process is
    // started.
    TFrmResHorAtvLV::Iniciador() = [&](const QString& p) {
        iniciados << p;
        return true;
    };
    // The program's own folder stands in a folder of the test's, without Quenor at first.
    QTemporaryDir programas;
    TFrmResHorAtvLV::PastaProgramas() = programas.path();
    QTemporaryDir atual;
    // A decoy in the current folder: a search by bare name could find it, and the first call must
    // not.
    QFile noAtual(QDir(atual.path()).filePath("quenor"));
    ASSERT_TRUE(noAtual.open(QIODevice::WriteOnly));
    noAtual.close();
    const QString antes = QDir::currentPath();
    QDir::setCurrent(atual.path());
    auto f = abre(false);
    f->IniciaQuenor();
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{"O arquivo QUENOR.EXE não foi encontrado na mesma pasta onde encontra-se o MARVESTA."});
    const QString aoLado = QDir(TFrmResHorAtvLV::PastaProgramas()).filePath("quenor");
    QFile programa(aoLado);
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.close();
    f->IniciaQuenor();
    // The current folder and the programs' folder outlive the test, so both are put back before
    // the last check.
    QDir::setCurrent(antes);
    TFrmResHorAtvLV::PastaProgramas().clear();
    EXPECT_EQ(iniciados, QStringList{aoLado});
}
