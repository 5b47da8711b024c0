/*
 * Records debits and credits for a student in a period and shows those already entered in a grid.
 * PeriodoAluno supplies the period and student, ListaAluno runs the query and holds the current
 * row, and the form moves between browsing a row and typing an entry. A change of period or
 * student reloads the levels and then refilters the list, which either shows its current row or
 * empties the fields for typing. Navegando marks changes made by code, and novo_ keeps the list
 * from overwriting a new entry while its student is being picked. A save inserts one row, then
 * forces the list to reopen on it.
 */
#include "registers/money/TFrmCadDebCre.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoDebCre.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmImDebCre.h"
#include "registers/shared/AbreModal.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/ListaAluno.h"
#include "registers/shared/PeriodoAluno.h"
#include "ui_TFrmCadDebCre.h"

#include <QApplication>
#include <QFocusEvent>

namespace {

// This text is both the combo entry and the mark by which Periodo and CbxPeriodoChange recognise
// the choice, so all uses must share it.
const QString kOutro = QStringLiteral("<Outro>");

}  // namespace

TFrmCadDebCre::TFrmCadDebCre(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmCadDebCre>())
{
    // Closing destroys the form, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->EdtDscJus->setValidator(new ui::Maiusculas(ui->EdtDscJus));
    ui->EdtOutroPer->hide();
    selecao_ = new PeriodoAluno(ui->RdbCurReg, ui->CbxPeriodo, ui->RdbCurLV, ui->EdtCodAlu, ui->EdtNomAlu, this);
    connect(selecao_, &PeriodoAluno::periodoAlterado, this, [this] {
        ui->EdtOutroPer->hide();
        CarregaNiveis();
        Refiltra();
    });
    // activated fires only when the user picks an item, so selecting a period from code does not
    // come back through CbxPeriodoChange.
    connect(ui->CbxPeriodo, &QComboBox::activated, this, [this] { CbxPeriodoChange(); });
    selecao_->LigaPesquisa(ui->BtnPesquisar);
    connect(selecao_, &PeriodoAluno::alunoEscolhido, this, [this] { AlunoMudou(); });

    // A Cod_Alu of 0 switches the student condition off and lists the whole period. The inner join
    // requires a matching level, while the left joins keep entries whose user or student row is
    // gone; MostraCorrente relies on that when Nom_Alu is null.
    lista_ = new ListaAluno(
        ui->DbgDebCre,
        "SELECT d.Num_Per, d.Cod_Alu, d.Cod_Cur, d.Num_Niv, d.Dat_DebCre, d.Vlr_DebCre, d.Flg_DebCre, d.Dsc_Jus, "
        "       d.Cod_Usu, n.Sgl_Niv, u.Nom_Usu, a.Nom_Alu "
        "FROM TbDebCrePer d JOIN TbNiveis n ON n.Cod_Cur = d.Cod_Cur AND n.Num_Niv = d.Num_Niv "
        "LEFT JOIN TbUsuarios u ON u.Cod_Usu = d.Cod_Usu LEFT JOIN TbAlunos a ON a.Cod_Alu = d.Cod_Alu "
        "WHERE d.Num_Per = :Num_Per AND (:Cod_Alu = 0 OR d.Cod_Alu = :Cod_Alu) "
        "ORDER BY d.Cod_Alu, d.Dat_DebCre",
        {{"Cod_Alu", "Aluno", Qt::AlignCenter},
         {"Sgl_Niv", "Nível"},
         {"Dat_DebCre", "Data"},
         {"Vlr_DebCre", "Valor", Qt::AlignRight | Qt::AlignVCenter, false,
          [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }},
         {"Flg_DebCre", "D/C", Qt::AlignCenter},
         {"Dsc_Jus", "Justificativa"}},
        this);
    connect(lista_, &ListaAluno::registroEscolhido, this, [this] { MostraCorrente(); });

    for (QWidget* w : {static_cast<QWidget*>(ui->EdtCodAlu), static_cast<QWidget*>(ui->EdtOutroPer),
                       static_cast<QWidget*>(ui->EdtVlrDebCre)})
        w->installEventFilter(this);
    // The first edit of a shown entry turns the screen from browsing to typing: save on, grid and
    // new off. Once save is enabled nothing is left to switch, so further keystrokes do nothing
    // here.
    auto arma = [this] {
        if (!Navegando && !ui->BtnGravar->isEnabled())
            HabilitaBotoes(1, 0, 1, 0);
    };
    connect(ui->EdtVlrDebCre, &QLineEdit::textEdited, this, arma);
    connect(ui->EdtDscJus, &QLineEdit::textEdited, this, arma);
    connect(ui->RdbDebito, &QRadioButton::clicked, this, arma);
    connect(ui->RdbCredito, &QRadioButton::clicked, this, arma);
    connect(ui->DkcNivel, &QComboBox::activated, this, arma);
    // These use textChanged, toggled and currentIndexChanged, which also fire for changes made by
    // code, because the cancel button must follow what is on screen however it got there. The
    // signals wired to arma above are user actions only.
    connect(ui->EdtVlrDebCre, &QLineEdit::textChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->EdtDscJus, &QLineEdit::textChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->EdtNomAlu, &QLineEdit::textChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->RdbDebito, &QRadioButton::toggled, this, [this] { AtualizaCancelar(); });
    connect(ui->RdbCredito, &QRadioButton::toggled, this, [this] { AtualizaCancelar(); });
    connect(ui->DkcNivel, &QComboBox::currentIndexChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(ui->BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

TFrmCadDebCre::~TFrmCadDebCre() = default;

QString TFrmCadDebCre::Periodo() const
{
    // While the other-period entry is selected there is no usable period yet, so the result is
    // empty; CarregaNiveis then loads nothing and a save stops at the required Período.
    if (!ui->RdbCurLV->isChecked() && ui->CbxPeriodo->currentText() == kOutro)
        return {};
    return selecao_->Periodo();
}

void TFrmCadDebCre::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A filled period combo means the form was already prepared, so showing it again keeps its
    // state. The preparation waits for the first show because AlunoFixo and PeriodoChamador are
    // set after construction.
    if (ui->CbxPeriodo->count() > 0)
        return;
    try {
        selecao_->Prepara(PeriodoChamador, AlunoFixo, kOutro);
        alunoFiltro_ = AlunoFixo;
        if (AlunoFixo != 0)
            selecao_->MostraNome(QStringLiteral("Aluno não cadastrado !"));
        CarregaNiveis();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Refiltra(true);
}

bool TFrmCadDebCre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !Navegando) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup does not mean the user has left the field, so
        // the exit checks are skipped and no message appears for a half-typed value.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == ui->EdtCodAlu)
                EdtCodAluExit();
            else if (watched == ui->EdtOutroPer)
                EdtOutroPerExit();
            else if (watched == ui->EdtVlrDebCre)
                EdtVlrDebCreExit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmCadDebCre::HabilitaBotoes(int gravar, int navega, int imprimir, int novo)
{
    ui->BtnGravar->setEnabled(gravar == 1);
    ui->DbgDebCre->setEnabled(navega == 1);
    ui->BtnImprimir->setEnabled(imprimir == 1);
    ui->BtnLimpar->setEnabled(novo == 1);
    // Comes last because TemOQueCancelar reads the save button's state set above.
    AtualizaCancelar();
}

void TFrmCadDebCre::AtualizaCancelar()
{
    ui->BtnCancelar->setEnabled(TemOQueCancelar());
}

// CANCELAR brings back the entry the list stands on, else clears what was typed and, from the menu, the
// student chosen: it is enabled only when that changes what the screen shows.
bool TFrmCadDebCre::TemOQueCancelar() const
{
    // With a row to go back to, an enabled save button is the sign that the fields are being
    // edited, since MostraCorrente disables it.
    if (lista_->temRegistro())
        return ui->BtnGravar->isEnabled();
    const bool digitado = ui->RdbDebito->isChecked() || ui->RdbCredito->isChecked() ||
                          ui->DkcNivel->currentIndex() >= 0 || !ui->EdtVlrDebCre->text().isEmpty() ||
                          !ui->EdtDscJus->text().isEmpty();
    // A student bound by the opener is never something to cancel; only one chosen from the menu
    // counts, either as the active filter or as a name on screen.
    const bool alunoEscolhido = AlunoFixo == 0 && (alunoFiltro_ != 0 || !ui->EdtNomAlu->text().isEmpty());
    return digitado || alunoEscolhido;
}

void TFrmCadDebCre::CarregaNiveis()
{
    // Clearing comes before the early return, so without a period or student the combo ends up
    // empty instead of offering the previous student's levels.
    ui->DkcNivel->clear();
    const QString periodo = Periodo();
    if (periodo.isEmpty() || selecao_->CodAlu() == 0)
        return;
    // Offers the active levels of active courses in which the student is enrolled for the period.
    // The grouping gives a level once even if several enrolment rows match it, and Ord_Seq is in
    // the group only so that the result can be sorted by it.
    db::Query q(conexao(),
                "SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                "JOIN TbMatricula M ON M.Cod_Cur = N.Cod_Cur AND M.Num_Niv = N.Num_Niv "
                "WHERE N.Flg_Sit = 'A' AND C.Flg_Sit = 'A' AND M.Num_Per = :Num_Per AND M.Cod_Alu = :Cod_Alu "
                "GROUP BY N.Cod_Cur, N.Num_Niv, N.Sgl_Niv, N.Ord_Seq ORDER BY N.Ord_Seq");
    q.bind("Num_Per", periodo).bind("Cod_Alu", selecao_->CodAlu()).exec();
    // Each item carries the pair course, level. MostraCorrente searches for that same pair and
    // BtnGravarClick expects exactly two values, so the three places must change together.
    while (q.next())
        ui->DkcNivel->addItem(q.value(2).asString(), QVariantList{q.value(0).asInt(), q.value(1).asInt()});
    // Qt selects the first item added to an empty combo by itself; -1 undoes that, so the user
    // must choose a level.
    ui->DkcNivel->setCurrentIndex(-1);
}

void TFrmCadDebCre::Refiltra(bool forca)
{
    // When Reabre reports that it did not reopen, the fields are left alone, which protects
    // anything being typed.
    if (!lista_->Reabre(Periodo(), alunoFiltro_, forca))
        return;
    if (lista_->temRegistro()) {
        MostraCorrente();
    } else {
        LimpaCampos();
        // With no rows there is nothing to browse, so the screen goes straight to typing: save is
        // on and the grid is off.
        HabilitaBotoes(1, 0, 1, 0);
    }
}

void TFrmCadDebCre::MostraCorrente()
{
    Navegando = true;
    novo_ = false;
    auto campo = [this](const char* nome) { return lista_->campo(nome); };
    ui->EdtCodAlu->setText(campo("Cod_Alu").toString());
    ui->EdtNomAlu->setText(campo("Nom_Alu").isNull() ? QStringLiteral("Aluno não cadastrado !") : campo("Nom_Alu").toString());
    // The period held in sNumPerLV is passed to SelecionaPeriodo as an empty string; other periods
    // are passed by their own value.
    selecao_->SelecionaPeriodo(campo("Num_Per").toString() == App::instance().session().sNumPerLV
                                   ? QString()
                                   : campo("Num_Per").toString());
    // Student and period must already be in place, because the levels are queried from them; the
    // level can be looked up only after that.
    CarregaNiveis();
    ui->DkcNivel->setCurrentIndex(ui->DkcNivel->findData(QVariantList{campo("Cod_Cur").toInt(), campo("Num_Niv").toInt()}));
    // The row's level may not be among those loaded, for example when it has since become
    // inactive. findData then gives -1 and the row's own Sgl_Niv text is tried instead.
    if (ui->DkcNivel->currentIndex() < 0)
        ui->DkcNivel->setCurrentText(campo("Sgl_Niv").toString());
    const bool debito = campo("Flg_DebCre").toString() == QLatin1String("D");
    ui->RdbDebito->setChecked(debito);
    ui->RdbCredito->setChecked(!debito);
    ui->EdtVlrDebCre->setText(FormataValor(db::Money::fromVariant(campo("Vlr_DebCre"))));
    ui->EdtDscJus->setText(campo("Dsc_Jus").toString());
    ui->EdtDatDebCre->setText(campo("Dat_DebCre").toDateTime().date().toString(QString::fromLatin1(FormatoData)));
    ui->EdtNomUsu->setText(campo("Nom_Usu").toString());
    lista_->SincronizaGrade();
    Navegando = false;
    HabilitaBotoes(0, 1, 1, 1);
}

void TFrmCadDebCre::LimpaCampos()
{
    Navegando = true;
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for a moment to leave both debit and credit unmarked.
    for (QRadioButton* r : {ui->RdbDebito, ui->RdbCredito}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    ui->DkcNivel->setCurrentIndex(-1);
    ui->EdtVlrDebCre->clear();
    ui->EdtDscJus->clear();
    // Date and user are filled in for display; the insert takes its moment from the database and
    // its user from the session, not from these fields.
    ui->EdtDatDebCre->setText(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    ui->EdtNomUsu->setText(App::instance().session().Nom_Usu);
    Navegando = false;
}

void TFrmCadDebCre::CbxPeriodoChange()
{
    // Picking the other-period entry only opens the typing field. The list stays as it was until
    // EdtOutroPerExit accepts a period.
    if (ui->CbxPeriodo->currentText() == kOutro) {
        ui->EdtOutroPer->clear();
        ui->EdtOutroPer->show();
        ui->EdtOutroPer->setFocus();
        return;
    }
    ui->EdtOutroPer->hide();
    CarregaNiveis();
    Refiltra();
}

void TFrmCadDebCre::EdtOutroPerExit()
{
    // The field matters only while it is displayed, so leaving it when hidden must not raise a
    // message about its old text.
    if (ui->EdtOutroPer->isHidden())
        return;
    const QString texto = ui->EdtOutroPer->text();
    // Expects six characters: a digit from 1 to 8, a slash, then four characters without blanks.
    // So 1/2024 passes, 9/2024 fails on its first digit and 1/24 fails on its length.
    const bool completo = texto.size() == 6 && texto.at(1) == '/' && texto.at(0) >= '1' && texto.at(0) <= '8' &&
                          !texto.mid(2).contains(' ');
    if (!completo) {
        ui::Prompts::error(QStringLiteral("Período inválido !"));
        ui->EdtOutroPer->setFocus();
        return;
    }
    selecao_->SelecionaPeriodo(ConvertePeriodo(texto, 0));
    ui->EdtOutroPer->hide();
    (AlunoFixo != 0 ? static_cast<QWidget*>(ui->DkcNivel) : ui->EdtCodAlu)->setFocus();
    CarregaNiveis();
    Refiltra();
}

void TFrmCadDebCre::EdtCodAluExit()
{
    try {
        if (selecao_->SaiCodigoAluno(QStringLiteral("Aluno não cadastrado !")))
            AlunoMudou();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmCadDebCre::AlunoMudou()
{
    try {
        CarregaNiveis();
        // While a new entry is being prepared only the levels are reloaded. Refiltering would run
        // MostraCorrente or LimpaCampos and wipe what was typed.
        if (!novo_) {
            alunoFiltro_ = selecao_->CodAlu();
            Refiltra();
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmCadDebCre::EdtVlrDebCreExit()
{
    const QString texto = ui->EdtVlrDebCre->text().trimmed();
    if (texto.isEmpty())
        return;
    const auto valor = LeValor(texto);
    // An empty field was let through above, so the user can pass over it; unreadable text and zero
    // are reported but the focus is not pulled back.
    if (!valor || *valor == db::Money()) {
        ui::Prompts::error(QStringLiteral("Valor inválido !"));
        return;
    }
    Navegando = true;
    ui->EdtVlrDebCre->setText(FormataValor(*valor));
    Navegando = false;
}

void TFrmCadDebCre::BtnLimparClick()
{
    LimpaCampos();
    // From here until a save or cancel, choosing a student leaves the list unfiltered; see
    // AlunoMudou.
    novo_ = true;
    // With a bound student the code, name and levels stay, as they hold for the next entry too.
    // From the menu they are cleared along with the filter.
    if (AlunoFixo == 0) {
        Navegando = true;
        ui->EdtCodAlu->clear();
        ui->EdtNomAlu->clear();
        ui->DkcNivel->clear();
        Navegando = false;
        alunoFiltro_ = 0;
        ui->EdtCodAlu->setFocus();
    }
    HabilitaBotoes(1, 0, 1, 0);
}

void TFrmCadDebCre::BtnGravarClick()
{
    novo_ = false;
    if (ui->EdtVlrDebCre->text().trimmed().isEmpty())
        ui->EdtVlrDebCre->setText(QStringLiteral("0"));
    bool ok = false;
    const int codAlu = ui->EdtCodAlu->text().trimmed().toInt(&ok);
    // An empty code also fails the conversion but is not called invalid: codAlu stays 0 and the
    // required-field check reports it. So 12a gives the invalid-code message and a blank gives the
    // missing-field one.
    if (!ok && !ui->EdtCodAlu->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Código do aluno inválido !"));
        return;
    }
    const auto valor = LeValor(ui->EdtVlrDebCre->text());
    // Stricter than the check on leaving the field: negative amounts are refused too, because the
    // direction is stored apart, as D or C in Flg_DebCre.
    if (!valor || *valor <= db::Money()) {
        ui::Prompts::error(QStringLiteral("Valor inválido !"));
        ui->EdtVlrDebCre->setFocus();
        return;
    }
    // With no level selected the item data converts to an empty list, which the size check below
    // reports as a missing Nível.
    const QVariantList nivel = ui->DkcNivel->currentData().toList();
    const QString direcao = ui->RdbDebito->isChecked() ? QStringLiteral("D") : ui->RdbCredito->isChecked() ? QStringLiteral("C") : QString();
    const QList<QPair<bool, QString>> obrigatorios = {{!Periodo().isEmpty(), QStringLiteral("Período")},
                                                      {codAlu != 0, QStringLiteral("Código do Aluno")},
                                                      {nivel.size() == 2, QStringLiteral("Nível")},
                                                      {!direcao.isEmpty(), QStringLiteral("Débito ou Crédito")},
                                                      {!ui->EdtDscJus->text().trimmed().isEmpty(), QStringLiteral("Justificativa")}};
    // Stops at the first empty field, so the order of the list is the order in which the user is
    // told.
    for (const auto& [preenchido, nome] : obrigatorios)
        if (!preenchido) {
            ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido:\n") + nome);
            return;
        }
    try {
        ui::WaitCursor espera;
        // One statement: the server's trigger stamps the moment and the user and keeps the balance.
        db::Query q(conexao(),
                    "INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, "
                    "Dsc_Jus, Cod_Usu) VALUES (:Num_Per, :Cod_Alu, :Cod_Cur, :Num_Niv, LOCALTIMESTAMP(0), :Vlr, :Flg, "
                    ":Dsc_Jus, :Cod_Usu)");
        q.bind("Num_Per", Periodo()).bind("Cod_Alu", codAlu).bind("Cod_Cur", nivel.at(0)).bind("Num_Niv", nivel.at(1))
            .bind("Vlr", *valor).bind("Flg", direcao).bind("Dsc_Jus", ui->EdtDscJus->text().trimmed())
            .bind("Cod_Usu", App::instance().session().Cod_Usu).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // The list is narrowed to the student just saved. The reopening must be forced, since period
    // and student may be the same as before while the table has a new row.
    alunoFiltro_ = codAlu;
    Refiltra(true);
    if (lista_->temRegistro()) {
        // Rows are sorted by date within the one filtered student, so the entry just inserted is
        // expected at the end.
        lista_->dados().last();
        MostraCorrente();
    }
}

void TFrmCadDebCre::BtnCancelarClick()
{
    novo_ = false;
    if (lista_->temRegistro()) {
        MostraCorrente();
        return;
    }
    // With no row to return to, the menu case drops the student filter before the forced
    // reopening, which may bring rows back and show one of them.
    if (AlunoFixo == 0) {
        ui->EdtNomAlu->clear();
        alunoFiltro_ = 0;
    }
    Refiltra(true);
}

void TFrmCadDebCre::BtnImprimirClick()
{
    try {
        ImprimeOuAvisa(TFrmImDebCre::Gera(Periodo(), selecao_->CodAlu()), QStringLiteral("Não há Déb/Créd para Imprimir !"),
                       this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitDebCrePer", OpenMode::Create, TFrmCadDebCre)

namespace {
// The comma expression performs the assignment while static objects are initialised and then
// yields true; the constant exists only to give it a place to run. It lets other screens open this
// one as a modal through ServicoDebCre.
const bool servicoRegistrado = (ServicoDebCre::instance().AbreDebCre = AbreModal<TFrmCadDebCre>, true);
}  // namespace
