/*
 * Exercises the hours, agenda, booking and look-up screens, mostly through their public handlers
 * and widgets found by object name. The fixture class opens the main window and adds helpers that
 * turn grids and stored hours into text, so a whole screen is compared at once. The usual path is
 * to write rows by SQL, set the fields, call the handler, then check the messages, the widgets and
 * the table. Messages accumulate in prompts, so tests clear them between steps when just the next
 * ones matter. A few tests send focus events or render windows, because there the behaviour
 * depends on Qt itself.
 */
#include "core/session/Marca.h"
#include "labagenda/Consultas.h"
#include "labagenda/Rotinas.h"
#include "labagenda/TFmAgenda.h"
#include "labagenda/TFmHorarios.h"
#include "labagenda/TFmMain.h"
#include "labagenda/TFmNovSes.h"
#include "tests/labagenda/QuenorFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTableWidget>

#include <cstring>

using namespace quenor;

class QuenorTelasTest : public QuenorTest {
protected:
    void SetUp() override
    {
        QuenorTest::SetUp();
        entraNoPrograma();
    }

    template <typename T = QWidget>
    static T* campo(QWidget& tela, const QString& nome)
    {
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value. It puts the missing name in the log, and the null still goes back to the caller.
        T* w = tela.findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    static QStringList linhas(QTableWidget* t)
    {
        QStringList r;
        for (int row = 0; row < t->rowCount(); ++row) {
            QStringList c;
            for (int col = 0; col < t->columnCount(); ++col)
                c << (t->item(row, col) ? t->item(row, col)->text() : QString());
            r << c.join(" | ");
        }
        return r;
    }
    static QStringList cabecalhos(QTableWidget* t)
    {
        QStringList r;
        for (int col = 0; col < t->columnCount(); ++col)
            r << t->horizontalHeaderItem(col)->text();
        return r;
    }
    // The agenda on Monday with INTERNET ticked, and its new-session window.
    TFmNovSes* novaSessao(TFmAgenda& agenda)
    {
        // The date and the activity are set before the click because the new window takes them
        // from the agenda. That window is a child of the agenda, which owns it; null comes back if
        // none was opened.
        agenda.setData(segunda());
        campo<QCheckBox>(agenda, "ChbItn")->setChecked(true);
        agenda.BbtNovSesClick();
        return agenda.findChild<TFmNovSes*>();
    }
    QString horarios()
    {
        // No branch is named, which works because the fixture stores hours for CTR alone.
        // concat_ws leaves nulls out, so the text is shorter while Saturday night is NULL than
        // after a save that fills it.
        return um("SELECT concat_ws(' ', dMhaHorIni, dMhaHorFim, dTdeHorIni, dTdeHorFim, dNteHorIni, dNteHorFim, "
                  "dMhaHorIniSab, dMhaHorFimSab, dTdeHorIniSab, dTdeHorFimSab, dNteHorIniSab, dNteHorFimSab, dDrcSes) "
                  "FROM TbParametros");
    }

};

TEST(QuenorRotinasTest, TimesMoveToFiveMinutesAndBadOnesAreRefused)
{
    // A start ('I') goes down to a multiple of five minutes and an end ('F') goes up: 10:32 gives
    // 10:30 and 10:35. Going up may carry into the hour, as 09:57 to 10:00, but not past the day:
    // 23:57 would reach 24:00 and becomes 23:59. A multiple of five stays as it is.
    const struct {
        const char* hora;
        char tipo;
        const char* resultado;
    } casos[] = {
        {"10:32", 'I', "10:30"}, {"10:37", 'I', "10:35"}, {"10:32", 'F', "10:35"}, {"10:37", 'F', "10:40"},
        {"09:57", 'F', "10:00"}, {"23:57", 'F', "23:59"}, {"23:56", 'F', "23:59"}, {"10:35", 'F', "10:35"},
        {"10:30", 'I', "10:30"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizaHora(c.hora, QLatin1Char(c.tipo)), c.resultado) << c.hora << c.tipo;

    // This test has no fixture, so it sets up its own prompts to catch the messages.
    ui::ScriptedPrompts prompts;
    QLineEdit* edit = CriaEditHora(nullptr, "MedTeste");
    // The field was created without a parent, so the test has to own it.
    std::unique_ptr<QLineEdit> dono(edit);
    for (const char* invalida : {"25:00", "", "12:6"}) {
        edit->setText(invalida);
        EXPECT_FALSE(ValidaHoraLab(edit)) << invalida;
        // A refused text does not stay behind as a time: the field counts as empty afterwards.
        EXPECT_TRUE(HoraVazia(edit->text())) << invalida;
    }
    EXPECT_EQ(prompts.texts(), QStringList(3, "Hora inválida !"));
    edit->setText("07:05");
    EXPECT_TRUE(ValidaHoraLab(edit));
}

TEST_F(QuenorTelasTest, HoursAreValidatedAndStoredOn1900)
{
    TFmHorarios tela(*principal);
    EXPECT_EQ(campo<QLineEdit>(tela, "MedTdeFim")->text(), "15:30");
    // The fixture stores NULL here, and the screen shows it as 00:00.
    EXPECT_EQ(campo<QLineEdit>(tela, "MedNteIniSab")->text(), "00:00");
    // Nothing has been edited yet, so there is nothing to save.
    EXPECT_FALSE(campo<QPushButton>(tela, "BbtGrv")->isEnabled());

    auto escreve = [&](const QStringList& valores) {
        // The order matters: it is the order of the values in the lists below and of the columns
        // in horarios().
        const char* nomes[] = {"MedMhaIni", "MedMhaFim", "MedTdeIni", "MedTdeFim", "MedNteIni", "MedNteFim",
                               "MedMhaIniSab", "MedMhaFimSab", "MedTdeIniSab", "MedTdeFimSab", "MedNteIniSab",
                               "MedNteFimSab", "MedDrcSes"};
        for (int i = 0; i < 13; ++i)
            campo<QLineEdit>(tela, nomes[i])->setText(valores.at(i));
        // Cleared after the fields are filled, so each check sees the messages of this save alone.
        prompts.clear();
        // The handler is called directly, so the save does not depend on the button being enabled.
        tela.BbtGrvClick();
    };
    const QString antes = horarios();
    // The night unused; rule 4 does not apply.
    const QStringList valido{"08:00", "12:00", "13:00", "18:00", "00:00", "00:00",
                             "08:00", "12:00", "00:00", "00:00", "00:00", "00:00", "00:50"};
    QStringList manhaInvalida = valido;
    // The morning would end at 12:30 while the afternoon starts at 12:00; the overlap is reported
    // against the morning.
    manhaInvalida[1] = "12:30";
    manhaInvalida[2] = "12:00";
    escreve(manhaInvalida);
    EXPECT_EQ(prompts.texts(), QStringList{"Período da manhã inválido"});
    QStringList sabadoInvalido = valido;
    // Indexes 10 and 11 are Saturday night, here ending an hour before it starts. Saturday is held
    // to the same order as weekdays, with the same message.
    sabadoInvalido[10] = "21:00";
    sabadoInvalido[11] = "20:00";
    escreve(sabadoInvalido);
    EXPECT_EQ(prompts.texts(), QStringList{"Período da noite inválido"});
    QStringList mascara = valido;
    // What an emptied time field holds: it is refused as a bad hour, not taken as the 00:00 of an
    // unused period.
    mascara[5] = ":";
    escreve(mascara);
    EXPECT_EQ(prompts.texts(), QStringList{"Hora inválida !"});
    // The three refused saves have left the stored row as it was.
    EXPECT_EQ(horarios(), antes);

    escreve(valido);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(horarios(), "1900-01-01 08:00:00 1900-01-01 12:00:00 1900-01-01 13:00:00 1900-01-01 18:00:00 "
                          "1900-01-01 00:00:00 1900-01-01 00:00:00 1900-01-01 08:00:00 1900-01-01 12:00:00 "
                          "1900-01-01 00:00:00 1900-01-01 00:00:00 1900-01-01 00:00:00 1900-01-01 00:00:00 "
                          "1900-01-01 00:50:00");

    // A morning start is moved down when left; an end is not moved.
    campo<QLineEdit>(tela, "MedMhaIni")->setText("07:43");
    // The handler for leaving a field is called by hand, as no focus moves here.
    tela.SaiDoCampo(campo<QLineEdit>(tela, "MedMhaIni"));
    campo<QLineEdit>(tela, "MedMhaFim")->setText("11:43");
    tela.SaiDoCampo(campo<QLineEdit>(tela, "MedMhaFim"));
    EXPECT_EQ(campo<QLineEdit>(tela, "MedMhaIni")->text(), "07:40");
    EXPECT_EQ(campo<QLineEdit>(tela, "MedMhaFim")->text(), "11:43");

    // An update that changes no row of the branch is a failure.
    App::instance().session().Sgl_Uni = "XYZ";
    escreve(valido);
    EXPECT_EQ(prompts.texts(), QStringList{"Não foi possível gravar dados. Tente Novamente."});
}

TEST_F(QuenorTelasTest, TheAgendaBuildsTheDaysGridOrSaysWhyNot)
{
    sessao("CTR", 1, segunda(), "13:00", "14:00", "A10");
    TFmAgenda agenda(*principal);
    agenda.setData(segunda());
    EXPECT_EQ(campo<QLabel>(agenda, "LaHorIniFimTde")->text(), "13:00 às 15:30");
    EXPECT_EQ(campo<QLabel>(agenda, "LblDur")->text(), "01:00");
    auto* grade = campo<QTableWidget>(agenda, "StgGridAgn");

    // Three refusals in turn: no activity ticked, an activity no computer of the branch has, and
    // no date.
    agenda.BbtConAgnClick();
    campo<QCheckBox>(agenda, "ChbLV")->setChecked(true);
    agenda.BbtConAgnClick();
    campo<QCheckBox>(agenda, "ChbLV")->setChecked(false);
    campo<QCheckBox>(agenda, "ChbItn")->setChecked(true);
    campo<QLineEdit>(agenda, "EdData")->clear();
    agenda.BbtConAgnClick();
    EXPECT_EQ(prompts.texts(), (QStringList{"Selecione uma ou mais atividades.",
                                            "Não há computadores que reunam as atividades selecionadas.",
                                            "Selecione uma data."}));

    prompts.clear();
    agenda.setData(segunda());
    agenda.BbtConAgnClick();
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Computer 3 has no column because it lacks INTERNET; computer 2 keeps one although it is
    // inactive.
    EXPECT_EQ(cabecalhos(grade), (QStringList{"Horário", "Computador - 1", "Computador - 2 (Desativado)"}));
    // The slots advance by the session length inside each period. The afternoon from 13:00 to
    // 15:30 gives two full hours and a last slot cut to 15:00-15:30, and the unused morning gives
    // none.
    EXPECT_EQ(linhas(grade), (QStringList{"13:00-14:00 | 13:00-14:00 ANA PAULA | Desativado",
                                          "14:00-15:00 | Livre | Desativado", "15:00-15:30 | Livre | Desativado",
                                          "18:00-19:00 | Livre | Desativado"}));

    // A session length of zero leaves nothing to divide the periods by, and the agenda treats it
    // like a day without periods.
    sql("UPDATE TbParametros SET dDrcSes = '1900-01-01 00:00'");
    agenda.setData(segunda());
    agenda.BbtConAgnClick();
    // The length is valid again, but now both weekday periods that were open end at 00:00, so
    // neither counts as registered.
    sql("UPDATE TbParametros SET dDrcSes = '1900-01-01 01:00', dTdeHorFim = '1900-01-01 00:00', "
        "dNteHorFim = '1900-01-01 00:00'");
    agenda.setData(segunda());
    agenda.BbtConAgnClick();
    EXPECT_EQ(prompts.texts(), QStringList(2, "Não existe período cadastrado."));
    // The refusal also empties the grid, so the slots of the earlier query do not stay on show.
    EXPECT_EQ(grade->rowCount(), 0);
}

TEST_F(QuenorTelasTest, BookingKeepsTheTimesInsideThePeriodsAndTheLength)
{
    sessao("CTR", 1, segunda(), "14:30", "15:30", "P7");
    TFmAgenda agenda(*principal);
    auto* nova = novaSessao(agenda);
    ASSERT_NE(nova, nullptr);
    auto* computadores = campo<QComboBox>(*nova, "DblcNumCpd");
    EXPECT_EQ(computadores->count(), 1);  // the inactive computer 2 is not offered
    EXPECT_EQ(computadores->itemText(0), "1 - [ INTERNET ]");
    EXPECT_TRUE(campo<QLabel>(*nova, "LblMsg")->isHidden() == false);  // a past date only warns

    auto* inicio = campo<QLineEdit>(*nova, "MedHorIni");
    auto* fim = campo<QLineEdit>(*nova, "MedHorFim");
    // Plays the user typing and leaving the fields. With an empty end, just the start is left,
    // which shows the end the window works out by itself.
    auto horas = [&](const QString& i, const QString& f) {
        inicio->setText(i);
        nova->SaiHoraIni();
        if (!f.isEmpty()) {
            fim->setText(f);
            nova->SaiHoraFim();
        }
    };
    // The start goes down to 13:30 and the end follows one session length later, at 14:30.
    horas("13:32", {});
    EXPECT_EQ(inicio->text() + "-" + fim->text(), "13:30-14:30");
    // The afternoon closes at 15:30, so an end at 16:00 lies outside it.
    horas("15:00", "16:00");
    // The end 14:32 goes up to 14:35, which makes 95 minutes against the 60 allowed.
    horas("13:00", "14:32");
    EXPECT_EQ(prompts.texts(),
              (QStringList{"O horário solicitado está fora do período de funcionamento do Laboratório.",
                           "O horário solicitado excede o tempo de permanência do usuário no laboratório."}));
    EXPECT_FALSE(nova->HorarioAceito);

    // A student of another unit, typed; the first try meets the teacher's session.
    prompts.clear();
    nova->findChild<QRadioButton*>("RbUsuAgn2")->click();
    campo<QLineEdit>(*nova, "EdNomAgn")->setText("ZECA");
    computadores->setCurrentIndex(0);
    // This overlaps the teacher's 14:30-15:30 by half an hour, which is discovered on saving and
    // not when the fields are left.
    horas("14:00", "15:00");
    campo<QPushButton>(*nova, "BbtGrv")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Horário Ocupado."});
    // The refused time is wiped; at most the colon of the field remains.
    EXPECT_TRUE(inicio->text().length() <= 1);
    nova->findChild<QRadioButton*>("RbUsuAgn2")->click();
    campo<QLineEdit>(*nova, "EdNomAgn")->setText("ZECA");
    // This ends exactly when the teacher's session begins, and times that merely touch do not
    // clash.
    horas("13:30", "14:30");
    prompts.clear();
    campo<QPushButton>(*nova, "BbtGrv")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Agendamento gravado com sucesso."});
    EXPECT_EQ(sessoes(), "CTR/1 2026-12-14 13:30-14:30 S ZECA | CTR/1 2026-12-14 14:30-15:30 S P7");
    // The agenda was not queried by the test, so the save itself refreshed its grid. The session
    // starts at 13:30 and is shown in the slot from 13:00 with its real times.
    EXPECT_EQ(linhas(campo<QTableWidget>(agenda, "StgGridAgn")).first(),
              "13:00-14:00 | 13:30-14:30 ZECA | Desativado");
}

// A message box or another window taking the focus from a time does not check it again under its own message.
TEST_F(QuenorTelasTest, ATimeIsCheckedWhenTheUserLeavesItNotWhenAWindowTakesTheFocus)
{
    TFmAgenda agenda(*principal);
    auto* nova = novaSessao(agenda);
    ASSERT_NE(nova, nullptr);
    nova->show();
    TFmHorarios horarios(*principal);
    horarios.show();
    auto* doHorario = campo<QLineEdit>(horarios, "MedMhaIni");
    doHorario->setText("25:00");
    // setText does not emit textEdited, so the signal is sent by hand to make the change count as
    // typing.
    emit doHorario->textEdited(doHorario->text());  // as typed: the screen's save is enabled

    for (QLineEdit* edit : {campo<QLineEdit>(*nova, "MedHorIni"), doHorario}) {
        for (const Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            edit->setText("25:00");
            prompts.clear();
            // The event is built and sent directly, because the reason it carries is what decides
            // whether the time is checked.
            QFocusEvent saida(QEvent::FocusOut, motivo);
            QCoreApplication::sendEvent(edit, &saida);
            EXPECT_TRUE(prompts.texts().isEmpty()) << edit->objectName().toStdString() << motivo;
            EXPECT_EQ(edit->text(), "25:00");
        }
        // The same bad time left by the Tab key is checked, which proves that the silence above
        // came from the reason and not from the text.
        QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &tab);
        EXPECT_EQ(prompts.texts(), QStringList{"Hora inválida !"}) << edit->objectName().toStdString();
    }
}

TEST_F(QuenorTelasTest, CancellingMarksEachSelectedRowAndTellsWhatChangedMeanwhile)
{
    const QDate passado = QDate::currentDate().addDays(-10);
    const QDate futuro = QDate::currentDate().addDays(10);
    sessao("CTR", 1, passado, "13:00", "14:00", "A10");
    sessao("CTR", 1, futuro, "13:00", "14:00", "A10");
    sessao("CTR", 3, futuro, "14:00", "15:00", "A10");
    sessao("CTR", 3, futuro, "18:00", "19:00", "A10");
    // Another student's session on the same day; it must be neither listed nor cancelled.
    sessao("CTR", 1, futuro, "18:00", "19:00", "A11");
    TFmAgenda agenda(*principal);
    agenda.findChild<QRadioButton*>("RbUsuCan0")->click();
    campo<QLineEdit>(agenda, "EdCodCan")->setText("10");
    campo<QLineEdit>(agenda, "EdNomCan")->setText("ANA PAULA");
    agenda.BbtConSesClick();
    auto* lista = campo<QTableWidget>(agenda, "DbgCan");
    // The list opens with future sessions only, so the past one is missing until the box is
    // unticked.
    EXPECT_EQ(lista->rowCount(), 3);
    campo<QCheckBox>(agenda, "ChbFuturos")->setChecked(false);
    agenda.BbtConSesClick();
    ASSERT_EQ(lista->rowCount(), 4);
    // Rows run by date and time. Row 0 is the past session, and rows 1 to 3 are the future ones at
    // 13:00, 14:00 and 18:00.
    EXPECT_EQ(linhas(lista).at(2), futuro.toString("dd/MM/yyyy") + " | 14:00 | 15:00 | [ INTERNET ] | 3 | Ativo");
    // Every title whole beside the activity's.
    agenda.show();
    // The window has to be laid out before its column widths mean anything.
    QCoreApplication::processEvents();
    // Column 3, the activity, is left out: it is the one the other titles have to fit beside.
    for (int c : {0, 1, 2, 4, 5})
        EXPECT_GE(lista->columnWidth(c), lista->horizontalHeader()->sectionSizeHint(c)) << c;

    // Nothing is selected yet, so this click gives just the request to select a session.
    agenda.BbtCanSesClick();
    lista->selectRow(1);
    // This adds to the selection instead of replacing it: both rows are cancelled below after a
    // single question.
    lista->selectRow(2);
    prompts.answer(ui::Answer::Yes);
    agenda.BbtCanSesClick();
    // A past session has its own, longer warning, and the No keeps it active.
    lista->selectRow(0);
    prompts.answer(ui::Answer::No);
    agenda.BbtCanSesClick();
    EXPECT_EQ(prompts.texts(),
              (QStringList{"Selecione a Sessão que deseja desmarcar.", "Deseja realmente desmarcar esta sessão?",
                           "Este agendamento é referente a uma data/hora passada. Se for desmarcado, parte do "
                           "histórico de utilização do computador será excluído. Deseja realmente desmarcar esta "
                           "sessão?"}));
    // Cancelling sets sFlgAtv to N and keeps the row. The two N entries are the future sessions on
    // rows 1 and 2 of the list.
    EXPECT_EQ(um("SELECT string_agg(iNumCpd || ' ' || to_char(dHorIni, 'HH24:MI') || ' ' || sFlgAtv, ', ' "
                 "ORDER BY dDatSes, iNumCpd, dHorIni) FROM TbSesAgn"),
              "1 13:00 S, 1 13:00 N, 1 18:00 S, 3 14:00 N, 3 18:00 S");

    // Cancelled by another workstation while listed.
    agenda.BbtConSesClick();
    ASSERT_EQ(lista->rowCount(), 2);
    lista->selectRow(1);
    // The list is now out of date: the session it shows as active has been cancelled behind its
    // back.
    sql("UPDATE TbSesAgn SET sFlgAtv = 'N' WHERE iNumCpd = 3 AND dHorIni = '1900-01-01 18:00'");
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    agenda.BbtCanSesClick();
    // Message 0 is the usual question; the notice about the other workstation follows the Yes.
    // value() gives empty text if it is missing, so the check fails without stopping the program.
    EXPECT_EQ(prompts.texts().value(1),
              "A sessão de " + futuro.toString("dd/MM/yyyy") + ", 18:00-19:00, computador 3 já havia sido desmarcada.");
    EXPECT_EQ(um("SELECT count(*) FROM TbSesAgn"), "5");
}

// Typed names are matched literally and without regard to case; other units' names are listed once.
TEST_F(QuenorTelasTest, LookUpsTakeTypedTextLiterally)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (12, 'D''AVILA', 'F', 'CTR', 'A'), "
        "(13, 'DXAVILA 100%', 'F', 'CTR', 'A'), (14, 'DXAVILA 1000', 'F', 'CTR', 'A')");
    sessao("CTR", 1, segunda(), "13:00", "14:00", "ZE_CA");
    sessao("CTR", 3, segunda(), "13:00", "14:00", "ZE_CA", "N");
    sessao("OUT", 1, segunda(), "13:00", "14:00", "ZE_CA");
    sessao("OUT", 1, segunda(), "14:00", "15:00", "ZEXCA");
    auto contagem = [](TFrmPesquisa& d, const char* edit, const QString& texto) {
        d.show();
        d.findChild<QLineEdit*>(edit)->setText(texto);
        d.Procura();
        return d.findChild<QTableView*>()->model()->rowCount();
    };
    const struct {
        const char* texto;
        // As wildcards, % would also bring DXAVILA 1000 and _ would match three students. Taken
        // literally they give one and none. The quote in "D'" finds D'AVILA, and lower case finds
        // both DXAVILA names.
        int linhas;
    } alunos[] = {{"D'", 1}, {"DXAVILA 100%", 1}, {"D_AVILA", 0}, {"dxavila", 2}};
    for (const auto& c : alunos) {
        consulta::TFrmConAlu d;
        EXPECT_EQ(contagem(d, "EdtNomAlu", c.texto), c.linhas) << c.texto;
    }
    consulta::TFrmConAluOutEF outra;
    // ZE_CA has three sessions, over two units and one of them cancelled, yet is listed once;
    // ZEXCA would match too if _ were a wildcard.
    EXPECT_EQ(contagem(outra, "EdtNomAlu", "ZE_"), 1);
    EXPECT_EQ(contagem(outra, "EdtNomAlu", "%"), 0);

    // A code is parsed first and clears the name; the teacher hands back his full name.
    consulta::TFrmConAlu porCodigo;
    porCodigo.show();
    porCodigo.findChild<QLineEdit*>("EdtCodAlu")->setText("1x");
    porCodigo.Procura();
    EXPECT_EQ(prompts.texts(), QStringList{"Código do aluno inválido !"});
    porCodigo.findChild<QLineEdit*>("EdtCodAlu")->setText("12");
    // This name does not belong to student 12. The search goes by the code and wipes the name, so
    // the two cannot contradict each other.
    porCodigo.findChild<QLineEdit*>("EdtNomAlu")->setText("ANA");
    porCodigo.Procura();
    EXPECT_EQ(porCodigo.findChild<QLineEdit*>("EdtNomAlu")->text(), "");
    porCodigo.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(porCodigo.Escolhido->nome, "D'AVILA");
    consulta::TFrmConPro professor;
    EXPECT_EQ(contagem(professor, "EdtREMPELX", "123"), 1);
    professor.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(professor.Escolhido->codigo, 7);
    // The teacher also has the short name CARLA; the full one is returned.
    EXPECT_EQ(professor.Escolhido->nome, "CARLA MENDES");
}

// An unchanged hours screen shows what is stored each time it comes back to the front.
TEST_F(QuenorTelasTest, AnUnchangedHoursScreenRereadsWhenActivated)
{
    principal->show();
    principal->MHorariosClick();
    auto* horarios = principal->findChild<TFmHorarios*>();
    ASSERT_NE(horarios, nullptr);
    // Another window comes to the front, so that choosing the hours again really activates them.
    // The pointer stays valid because the same window is brought back.
    principal->MComputadoresClick();
    sql("UPDATE TbParametros SET dTdeHorFim = '1900-01-01 16:00'");
    principal->MHorariosClick();
    EXPECT_EQ(campo<QLineEdit>(*horarios, "MedTdeFim")->text(), "16:00");
}

namespace {

// Whether the picture shows the image whole, wherever it lies: the user sees the brand, not a place.
bool mostraImagem(const QImage& quadro, const QImage& imagem)
{
    // Both pictures are brought to one format of four bytes per pixel, so rows can be compared as
    // raw memory and x * 4 is the byte offset of column x.
    const QImage q = quadro.convertToFormat(QImage::Format_RGB32);
    const QImage i = imagem.convertToFormat(QImage::Format_RGB32);
    const auto linhaIgual = [&](int x, int y, int linha) {
        return std::memcmp(q.constScanLine(y + linha) + x * 4, i.constScanLine(linha), size_t(i.width()) * 4) == 0;
    };
    // Every position where the image fits whole is tried: a picture 100 wide and an image 30 wide
    // give x from 0 to 70. An image larger than the picture leaves no position, and the answer is
    // false.
    for (int y = 0; y + i.height() <= q.height(); ++y)
        for (int x = 0; x + i.width() <= q.width(); ++x) {
            int linha = 0;
            // Stops at the first row that differs, which keeps the search over all positions
            // affordable.
            while (linha < i.height() && linhaIgual(x, y, linha))
                ++linha;
            if (linha == i.height())
                return true;
        }
    return false;
}

}  // namespace

// The hours window's title bar shows its whole title; the new-session window opens centred on the agenda and
// wholly on screen, even with the agenda in the screen's lower corner; the main window shows Quenor's own brand.
TEST_F(QuenorTelasTest, WindowsShowTheirTitlesOpenOnScreenAndQuenorItsOwnBrand)
{
    principal->show();
    principal->MHorariosClick();
    auto* horarios = principal->findChild<TFmHorarios*>();
    ASSERT_NE(horarios, nullptr);
    // The hours screen sits inside an MDI frame, and the title bar belongs to that frame.
    auto* moldura = qobject_cast<QMdiSubWindow*>(horarios->parentWidget());
    ASSERT_NE(moldura, nullptr);
    QStyleOptionTitleBar barra;
    barra.initFrom(moldura);
    barra.text = moldura->windowTitle();
    // The flags decide which buttons the style draws, and so how much width is left for the title.
    barra.titleBarFlags = moldura->windowFlags();
    barra.subControls = QStyle::SC_All;
    barra.rect = QRect(0, 0, moldura->width(), moldura->style()->pixelMetric(QStyle::PM_TitleBarHeight, &barra, moldura));
    const QRect rotulo = moldura->style()->subControlRect(QStyle::CC_TitleBar, &barra, QStyle::SC_TitleBarLabel, moldura);
    QFont fonte = QApplication::font("QMdiSubWindowTitleBar");
    // Measured in bold, so that the title also fits where the style draws it heavier.
    fonte.setBold(true);
    EXPECT_GE(rotulo.width(), QFontMetrics(fonte).horizontalAdvance("HORÁRIO DE FUNCIONAMENTO"));

    const QRect area = principal->screen()->availableGeometry();
    // The main window is the parent, yet the agenda lives on the stack. That works because it is
    // destroyed at the end of the test, before TearDown resets the main window.
    TFmAgenda agenda(*principal, principal.get());
    agenda.resize(500, 300);
    // The agenda fills the lower right corner, where a larger window centred on it would hang over
    // the edge unless it is pushed back.
    agenda.move(area.bottomRight() - QPoint(500, 300));
    TFmNovSes* sessao = novaSessao(agenda);
    ASSERT_NE(sessao, nullptr);
    EXPECT_TRUE(area.contains(sessao->frameGeometry())) << sessao->frameGeometry().x() << "," << sessao->frameGeometry().y();
    // Qt sets this attribute when a window has been positioned explicitly, so the place is the
    // program's choice and not left to the window system.
    EXPECT_TRUE(sessao->testAttribute(Qt::WA_Moved));
    sessao->close();

    EXPECT_TRUE(principal->windowTitle().startsWith("Quenor - ")) << principal->windowTitle().toStdString();
    auto* mdi = principal->findChild<QMdiArea*>();
    ASSERT_NE(mdi, nullptr);
    // Large enough for the brand to be drawn whole, since a clipped image would not be found.
    principal->resize(1000, 600);
    const QImage fundo = mdi->viewport()->grab().toImage();
    EXPECT_TRUE(mostraImagem(fundo, ImagemMarca("Quenor")));
    // The search must also be able to fail: the other brand's image is not in the same picture.
    EXPECT_FALSE(mostraImagem(fundo, ImagemMarca("Marvesta")));
}
