/*
 * Records, changes and removes exemptions of a student's instalments. The choices run in a chain:
 * period and student load the classes, the class loads the instalment that may be exempted, and
 * Pesquisa then shows an exemption already in the list or prepares blank fields for a new one. The
 * grid is filtered by period and by the bound student only, so from the menu it lists the whole
 * period whichever student is typed. Navegando is raised while code fills the fields, and the
 * enabled state of the grid tells TemOQueCancelar whether a stored exemption is being shown. Save
 * and delete both finish by forcing the list to reopen.
 */
#include "registers/money/TFrmCadIsePar.h"

#include "core/data/Datas.h"
#include "core/data/ServicoDebCre.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TDBInterFace.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmImIsePar.h"
#include "registers/shared/AbreModal.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/ListaAluno.h"
#include "registers/shared/PeriodoAluno.h"
#include "ui_TFrmCadIsePar.h"

#include <QFocusEvent>

namespace {

// Builds the label as instalment, slash, plan: instalment 3 of plan 10 reads 3/10. The combo's
// item data holds the same two numbers the other way round, plan first.
QString parcelaPlano(int numPar, int plaPgto) { return QString::number(numPar) + '/' + QString::number(plaPgto); }

}  // namespace

TFrmCadIsePar::TFrmCadIsePar(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmCadIsePar>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->EdtDscJus->setValidator(new ui::Maiusculas(ui->EdtDscJus));
    selecao_ = new PeriodoAluno(ui->RdbCurReg, ui->CbxPeriodo, ui->RdbCurLV, ui->EdtCodAlu, ui->EdtNomAlu, this);
    connect(selecao_, &PeriodoAluno::periodoAlterado, this, [this] {
        CarregaTurmas();
        Refiltra();
    });
    connect(ui->CbxPeriodo, &QComboBox::activated, this, [this] {
        CarregaTurmas();
        Refiltra();
    });
    selecao_->LigaPesquisa(ui->BtnPesquisar);
    // Choosing a student reloads only the classes; the list does not depend on the typed student,
    // so it is not refiltered.
    connect(selecao_, &PeriodoAluno::alunoEscolhido, this, [this] {
        try {
            CarregaTurmas();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    });
    // The instalments must be loaded first: Pesquisa reads the one that CarregaParcelas selects.
    connect(ui->DkcTurma, &QComboBox::activated, this, [this] {
        CarregaParcelas();
        Pesquisa();
    });
    connect(ui->DkcParcela, &QComboBox::activated, this, [this] { Pesquisa(); });
    // Typing the justification is what turns saving on. Choosing a class or instalment only leads
    // to Pesquisa, which either shows a stored exemption or leaves save off.
    connect(ui->EdtDscJus, &QLineEdit::textEdited, this, [this] {
        if (!Navegando)
            HabilitaBotoes(1, 0, 1, 0, 0);
    });

    // The label adds the class number to the level except in the period stored as sNumPerLV, where
    // the level stands alone: level B1 with class 2 reads B1.2 elsewhere and B1 there. A Cod_Alu
    // of 0 lists all students, and the left joins keep rows whose student or user is missing.
    lista_ = new ListaAluno(
        ui->DbgIsePar,
        "SELECT i.Num_Per, i.Cod_Alu, i.Cod_Cur, i.Num_Niv, i.Num_Tur, i.Pla_Pgto, i.Num_Par, i.Dsc_Jus, i.Dat_Ise, "
        "       i.Cod_Usu, a.Nom_Alu, u.Nom_Usu, "
        "       CASE WHEN i.Num_Per = (SELECT sNumPerLV FROM TbParametros LIMIT 1) THEN n.Sgl_Niv "
        "            ELSE n.Sgl_Niv || '.' || i.Num_Tur END AS Turma "
        "FROM TbIsePar i JOIN TbNiveis n ON n.Cod_Cur = i.Cod_Cur AND n.Num_Niv = i.Num_Niv "
        "LEFT JOIN TbAlunos a ON a.Cod_Alu = i.Cod_Alu LEFT JOIN TbUsuarios u ON u.Cod_Usu = i.Cod_Usu "
        "WHERE i.Num_Per = :Num_Per AND (:Cod_Alu = 0 OR i.Cod_Alu = :Cod_Alu) "
        "ORDER BY i.Cod_Alu, n.Ord_Seq, i.Num_Tur, i.Num_Par",
        {{"Cod_Alu", "Aluno", Qt::AlignCenter},
         {"Turma", "Turma"},
         {"Num_Par", "Parcela", Qt::AlignCenter},
         {"Dat_Ise", "Data"},
         {"Dsc_Jus", "Justificativa"}},
        this);
    connect(lista_, &ListaAluno::registroEscolhido, this, [this] { MostraCorrente(); });
    ui->EdtCodAlu->installEventFilter(this);
    // textChanged also fires for changes made by code, so the cancel button stays right after the
    // fields are filled or cleared by the form itself.
    for (QLineEdit* campo : {ui->EdtCodAlu, ui->EdtNomAlu, ui->EdtDscJus})
        connect(campo, &QLineEdit::textChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->DkcTurma, &QComboBox::currentIndexChanged, this, [this] { AtualizaCancelar(); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(ui->BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(ui->BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

TFrmCadIsePar::~TFrmCadIsePar() = default;

void TFrmCadIsePar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The combo is filled on the first show, so later shows return here and keep the current
    // selection. It cannot be done in the constructor, because the opener sets AlunoFixo and
    // PeriodoChamador afterwards.
    if (ui->CbxPeriodo->count() > 0)
        return;
    try {
        selecao_->Prepara(PeriodoChamador, AlunoFixo);
        if (AlunoFixo != 0)
            selecao_->MostraNome(QStringLiteral("Aluno Não cadastrado !"));
        CarregaTurmas();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Refiltra(true);
}

bool TFrmCadIsePar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->EdtCodAlu && event->type() == QEvent::FocusOut && !Navegando) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup takes the focus without the user having left the
        // field, so the student code is not checked then.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            EdtCodAluExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmCadIsePar::HabilitaBotoes(int gravar, int navega, int imprimir, int novo, int excluir)
{
    ui->BtnGravar->setEnabled(gravar == 1);
    ui->DbgIsePar->setEnabled(navega == 1);
    ui->BtnImprimir->setEnabled(imprimir == 1);
    ui->BtnLimpar->setEnabled(novo == 1);
    ui->BtnExcluir->setEnabled(excluir == 1);
    // Must follow the lines above, since TemOQueCancelar looks at whether the grid is enabled.
    AtualizaCancelar();
}

void TFrmCadIsePar::AtualizaCancelar()
{
    ui->BtnCancelar->setEnabled(TemOQueCancelar());
}

// CANCELAR brings back the exemption the list stands on (the grid is enabled only while it is shown), else
// clears what was chosen and typed and, from the menu, the student: it is enabled only when that changes what
// the screen shows.
bool TFrmCadIsePar::TemOQueCancelar() const
{
    if (lista_->temRegistro())
        return !ui->DbgIsePar->isEnabled();
    // Only a student entered from the menu counts as something to cancel; a bound one stays
    // whatever happens.
    const bool alunoEscolhido = AlunoFixo == 0 && (!ui->EdtCodAlu->text().isEmpty() || !ui->EdtNomAlu->text().isEmpty());
    return ui->DkcTurma->currentIndex() >= 0 || !ui->EdtDscJus->text().isEmpty() || alunoEscolhido;
}

void TFrmCadIsePar::CarregaTurmas()
{
    const QString rotulo = selecao_->Lirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma");
    ui->LblTurma->setText(rotulo);
    // Both combos are emptied before the early return, so an instalment of the previous class,
    // student or period can never remain selectable.
    ui->DkcTurma->clear();
    ui->DkcParcela->clear();
    if (selecao_->Periodo().isEmpty() || selecao_->CodAlu() == 0)
        return;
    db::Query q(conexao(),
                "SELECT N.Cod_Cur, N.Num_Niv, M.Num_Tur, "
                "       CASE WHEN M.Num_Per = (SELECT sNumPerLV FROM TbParametros LIMIT 1) THEN N.Sgl_Niv "
                "            ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Turma "
                "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                "WHERE M.Cod_Alu = :Cod_Alu AND M.Num_Per = :Num_Per ORDER BY N.Ord_Seq, M.Num_Tur");
    q.bind("Cod_Alu", selecao_->CodAlu()).bind("Num_Per", selecao_->Periodo()).exec();
    // The item data is course, level, class, in that order. CarregaParcelas, Pesquisa and the save
    // read it by position, and MostraCorrente builds the same triple to find an item.
    while (q.next())
        ui->DkcTurma->addItem(q.value(3).asString(), QVariantList{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()});
    // Qt selects the first item added on its own; this clears it so that the class is a deliberate
    // choice.
    ui->DkcTurma->setCurrentIndex(-1);
}

void TFrmCadIsePar::CarregaParcelas()
{
    ui->DkcParcela->clear();
    const QVariantList turma = ui->DkcTurma->currentData().toList();
    // No class selected gives an empty list here, and the instalment combo stays empty.
    if (turma.size() != 3)
        return;
    // Only the lowest open instalment of the level may be exempted.
    db::Query q(conexao(),
                "SELECT Pla_Pgto, Num_Par FROM TbFF "
                "WHERE Cod_Alu = :Cod_Alu AND Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                "AND Num_Par = (SELECT min(Num_Par) FROM TbFF WHERE Cod_Alu = :Cod_Alu AND Num_Per = :Num_Per "
                "               AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Cod_Bxa IS NULL) "
                "ORDER BY Num_Par");
    q.bind("Cod_Alu", selecao_->CodAlu()).bind("Num_Per", selecao_->Periodo()).bind("Cod_Cur", turma.at(0))
        .bind("Num_Niv", turma.at(1)).exec();
    while (q.next())
        ui->DkcParcela->addItem(parcelaPlano(q.value(1).asInt(), q.value(0).asInt()),
                                QVariantList{q.value(0).asInt(), q.value(1).asInt()});
    // Selecting the first item at once lets the Pesquisa that follows a class choice find a
    // complete key.
    ui->DkcParcela->setCurrentIndex(ui->DkcParcela->count() > 0 ? 0 : -1);
}

void TFrmCadIsePar::Refiltra(bool forca)
{
    // The filter is AlunoFixo and not the code on screen: 0 from the menu, meaning all students,
    // or the one bound by the opener. A false result means no reopening, and the fields stay
    // untouched.
    if (!lista_->Reabre(selecao_->Periodo(), AlunoFixo, forca))
        return;
    if (lista_->temRegistro()) {
        MostraCorrente();
    } else {
        LimpaCampos();
        HabilitaBotoes(0, 0, 1, 0, 0);
    }
}

void TFrmCadIsePar::MostraCorrente()
{
    Navegando = true;
    auto campo = [this](const char* nome) { return lista_->campo(nome); };
    ui->EdtCodAlu->setText(campo("Cod_Alu").toString());
    ui->EdtNomAlu->setText(campo("Nom_Alu").isNull() ? QStringLiteral("Aluno Não cadastrado !") : campo("Nom_Alu").toString());
    // Needs the student code set just above, and also empties the instalment combo, so it has to
    // come before both selections below.
    CarregaTurmas();
    ui->DkcTurma->setCurrentIndex(ui->DkcTurma->findData(
        QVariantList{campo("Cod_Cur").toInt(), campo("Num_Niv").toInt(), campo("Num_Tur").toInt()}));
    // The stored instalment is put in directly instead of through CarregaParcelas, which offers
    // only the lowest open one and so might not include the one this exemption is for.
    ui->DkcParcela->clear();
    ui->DkcParcela->addItem(parcelaPlano(campo("Num_Par").toInt(), campo("Pla_Pgto").toInt()),
                            QVariantList{campo("Pla_Pgto").toInt(), campo("Num_Par").toInt()});
    ui->DkcParcela->setCurrentIndex(0);
    ui->EdtDscJus->setText(campo("Dsc_Jus").toString());
    ui->EdtDatIse->setText(campo("Dat_Ise").toDate().toString(QString::fromLatin1(FormatoData)));
    ui->EdtNomUsu->setText(campo("Nom_Usu").toString());
    lista_->SincronizaGrade();
    Navegando = false;
    // The grid is enabled only here, which is what lets its state stand for a stored exemption
    // being shown.
    HabilitaBotoes(0, 1, 1, 1, 1);
}

void TFrmCadIsePar::LimpaCampos()
{
    Navegando = true;
    // A bound student is kept. Otherwise code and name are emptied before CarregaTurmas runs, so
    // the classes follow the cleared student.
    if (AlunoFixo == 0) {
        ui->EdtCodAlu->clear();
        ui->EdtNomAlu->clear();
    }
    CarregaTurmas();
    ui->EdtDscJus->clear();
    ui->EdtDatIse->setText(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    ui->EdtNomUsu->setText(App::instance().session().Nom_Usu);
    Navegando = false;
}

void TFrmCadIsePar::Pesquisa()
{
    const QVariantList turma = ui->DkcTurma->currentData().toList();
    const QVariantList parcela = ui->DkcParcela->currentData().toList();
    // Runs after each class or instalment choice, so an incomplete key is normal here and simply
    // ends the search without a message.
    if (selecao_->Periodo().isEmpty() || selecao_->CodAlu() == 0 || turma.size() != 3 || parcela.size() != 2)
        return;
    if (lista_->temRegistro()) {
        db::QueryDataSet& isencoes = lista_->dados();
        // Looks for the chosen key by walking the rows already loaded, with no new query. The
        // period is not compared because the list holds a single one. The walk moves the list's
        // current row, which is why a match can go straight to MostraCorrente.
        for (isencoes.first(); !isencoes.eof(); isencoes.next()) {
            auto campo = [this](const char* nome) { return lista_->campo(nome).toInt(); };
            if (campo("Cod_Alu") == selecao_->CodAlu() && campo("Cod_Cur") == turma.at(0).toInt() &&
                campo("Num_Niv") == turma.at(1).toInt() && campo("Num_Tur") == turma.at(2).toInt() &&
                campo("Pla_Pgto") == parcela.at(0).toInt() && campo("Num_Par") == parcela.at(1).toInt()) {
                MostraCorrente();
                return;
            }
        }
    }
    // No exemption exists for this key: student, class and instalment stay as chosen, while the
    // justification is emptied and the date and user are renewed for a new one.
    Navegando = true;
    ui->EdtDscJus->clear();
    ui->EdtDatIse->setText(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    ui->EdtNomUsu->setText(App::instance().session().Nom_Usu);
    Navegando = false;
    // Save stays off until the justification is typed, which is the one field still missing at
    // this point.
    HabilitaBotoes(0, 0, 1, 0, 0);
}

void TFrmCadIsePar::EdtCodAluExit()
{
    try {
        if (!selecao_->SaiCodigoAluno(QStringLiteral("Aluno Não cadastrado !")))
            return;
        CarregaTurmas();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmCadIsePar::BtnGravarClick()
{
    const QVariantList turma = ui->DkcTurma->currentData().toList();
    const QVariantList parcela = ui->DkcParcela->currentData().toList();
    const QDate data = LeData(ui->EdtDatIse->text());
    const QList<QPair<bool, QString>> obrigatorios = {{!selecao_->Periodo().isEmpty(), QStringLiteral("Periodo")},
                                                      {selecao_->CodAlu() != 0, QStringLiteral("Aluno")},
                                                      {turma.size() == 3, QStringLiteral("Turma")},
                                                      {parcela.size() == 2, QStringLiteral("Parcela/Plano")},
                                                      {!ui->EdtDscJus->text().trimmed().isEmpty(), QStringLiteral("Justificativa")}};
    // Reports the first missing item in list order and stops. Class and instalment are tested by
    // the size of their data, 3 and 2 values, which is what makes the positional reads in the
    // insert valid.
    for (const auto& [preenchido, nome] : obrigatorios)
        if (!preenchido) {
            ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + nome);
            return;
        }
    if (!data.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida !"));
        ui->EdtDatIse->setFocus();
        return;
    }
    try {
        ui::WaitCursor espera;
        // One statement serves both a new exemption and a change. If the seven key columns already
        // exist, only justification and date are replaced, so Cod_Usu keeps the user who first
        // recorded it.
        db::Query q(conexao(),
                    "INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, "
                    "Dat_Ise, Cod_Usu) VALUES (:Num_Per, :Cod_Alu, :Cod_Cur, :Num_Niv, :Num_Tur, :Pla_Pgto, :Num_Par, "
                    ":Dsc_Jus, :Dat_Ise, :Cod_Usu) "
                    "ON CONFLICT (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par) "
                    "DO UPDATE SET Dsc_Jus = EXCLUDED.Dsc_Jus, Dat_Ise = EXCLUDED.Dat_Ise");
        q.bind("Num_Per", selecao_->Periodo()).bind("Cod_Alu", selecao_->CodAlu()).bind("Cod_Cur", turma.at(0))
            .bind("Num_Niv", turma.at(1)).bind("Num_Tur", turma.at(2)).bind("Pla_Pgto", parcela.at(0))
            .bind("Num_Par", parcela.at(1)).bind("Dsc_Jus", ui->EdtDscJus->text().trimmed()).bind("Dat_Ise", data)
            .bind("Cod_Usu", App::instance().session().Cod_Usu).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Taken before Refiltra, which shows the list's current row or clears the fields and so may
    // change the student on screen. The class and instalment lists were copied at the top and
    // survive it as well.
    const int codAlu = selecao_->CodAlu();
    Refiltra(true);
    db::QueryDataSet& isencoes = lista_->dados();
    // Reopening does not by itself return to the saved row, so the list is walked until student,
    // instalment and level match, and that row is shown.
    for (isencoes.first(); !isencoes.eof(); isencoes.next())
        if (lista_->campo("Cod_Alu").toInt() == codAlu && lista_->campo("Num_Par").toInt() == parcela.at(1).toInt() &&
            lista_->campo("Num_Niv").toInt() == turma.at(1).toInt()) {
            MostraCorrente();
            break;
        }
    ui->CbxPeriodo->setFocus();
}

void TFrmCadIsePar::BtnExcluirClick()
{
    // The order matters: with no current row the confirmation is never asked.
    if (!lista_->temRegistro() || !ConfirmaExclusao())
        return;
    try {
        db::Query q(conexao(),
                    "DELETE FROM TbIsePar WHERE Num_Per = :Num_Per AND Cod_Alu = :Cod_Alu AND Cod_Cur = :Cod_Cur "
                    "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Pla_Pgto = :Pla_Pgto AND Num_Par = :Num_Par");
        // The key comes from the list's current row, not from the fields, so a choice changed on
        // screen does not redirect the deletion. Parameter names equal column names, which lets
        // one loop bind all seven.
        for (const char* campo : {"Num_Per", "Cod_Alu", "Cod_Cur", "Num_Niv", "Num_Tur", "Pla_Pgto", "Num_Par"})
            q.bind(QString::fromLatin1(campo), lista_->campo(campo));
        q.exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Forced because the filter is the same as before and only the table's content has changed.
    Refiltra(true);
}

void TFrmCadIsePar::BtnLimparClick()
{
    LimpaCampos();
    // Nothing can be saved yet: the button comes on when the justification is typed.
    HabilitaBotoes(0, 0, 1, 0, 0);
    (AlunoFixo == 0 ? static_cast<QWidget*>(ui->EdtCodAlu) : ui->DkcTurma)->setFocus();
}

void TFrmCadIsePar::BtnCancelarClick()
{
    // With a current row its values are shown again and the edits are dropped; otherwise the
    // forced reopening ends in LimpaCampos if the list is still empty.
    if (lista_->temRegistro())
        MostraCorrente();
    else
        Refiltra(true);
}

void TFrmCadIsePar::BtnImprimirClick()
{
    // Printing is for a single student, although the grid may be listing the whole period.
    if (selecao_->CodAlu() == 0) {
        ui::Prompts::error(QStringLiteral("Informe um aluno."));
        return;
    }
    try {
        ImprimeOuAvisa(TFrmImIsePar::Gera(selecao_->Periodo(), selecao_->CodAlu()),
                       QStringLiteral("Não há Isenção de Parcela para Imprimir !"), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitIseParPer", OpenMode::Create, TFrmCadIsePar)

namespace {
namespace RADEZE_UNIDADE {
// The assignment runs during static initialisation and the comma makes the constant true. It gives
// ServicoDebCre the function that opens this form as a modal, so callers need not include this
// class.
const bool servicoRegistrado = (ServicoDebCre::instance().AbreIsePar = AbreModal<TFrmCadIsePar>, true);
}  // namespace RADEZE_UNIDADE
}  // namespace
