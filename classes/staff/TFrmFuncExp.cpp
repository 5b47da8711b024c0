/*
 * Sets up the shared record form for the administration staff and adds eight shift times, which
 * exist twice: in a visible mask and in a hidden edit. ValidaCampos() copies the masks into the
 * hidden edits as date and time, FormataExibicao() brings the time part back to the masks, and
 * AposLimpar() empties the masks. Both arrays follow the order of kCampos, with 0 to 3 for
 * weekdays and 4 to 7 for Saturday.
 */
#include "classes/staff/TFrmFuncExp.h"

#include "classes/staff/Expediente.h"
#include "classes/staff/TFrmConFunc.h"
#include "classes/staff/TFrmImFunAdm.h"
#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// This order gives the array index, the object names of masks and hidden edits, and the sequence
// of the entries in cfg.janelas, so moving an entry changes all of them together.
const char* const kCampos[] = {"HorIni1Exp", "HorFim1Exp", "HorIni2Exp", "HorFim2Exp",
                               "HorIni1ExpSab", "HorFim1ExpSab", "HorIni2ExpSab", "HorFim2ExpSab"};
// The upper-case choice is only recorded as a dynamic property; this function converts no text
// itself.
QLineEdit* texto(QWidget* dono, const char* nome, int maximo, bool maiusculas)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(maximo);
    e->setProperty("maiusculas", maiusculas);
    return e;
}

}  // namespace

TFrmFuncExp::TFrmFuncExp(QWidget* parent) : TFrmCadastro(parent)
{
    setObjectName(QStringLiteral("FrmFuncExp"));
    setWindowTitle(QStringLiteral("CADASTRO DOS FUNCIONÁRIOS DA ADMINISTRAÇÃO"));
    QWidget* area = areaDados();
    auto* layout = new QVBoxLayout(area);
    auto* dados = new QGridLayout;
    QLineEdit* rem = texto(area, "EdtNumREM", 9, true);
    dados->addWidget(new QLabel(QStringLiteral("Nº REM"), area), 0, 0);
    dados->addWidget(rem, 0, 1);
    dados->addWidget(new QLabel(QStringLiteral("(Registro do Empregado - número único)"), area), 0, 2);
    dados->addWidget(new QLabel(QStringLiteral("Nome Completo"), area), 1, 0);
    dados->addWidget(texto(area, "EdtNomFunc", 50, true), 1, 1, 1, 3);
    auto* nascimento = new CampoData(area);
    nascimento->setObjectName(QStringLiteral("EdtDatNas"));
    dados->addWidget(new QLabel(QStringLiteral("Data de  Nascimento"), area), 2, 0);
    dados->addWidget(nascimento, 2, 1);
    dados->addWidget(new QLabel(QStringLiteral("Função"), area), 3, 0);
    dados->addWidget(texto(area, "EdtDscFun", 40, true), 3, 1, 1, 3);
    dados->setColumnStretch(3, 1);
    layout->addLayout(dados);

    auto* turnos = new QHBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* grupo = new QGroupBox(g == 0 ? QStringLiteral("Segunda a Sexta") : QStringLiteral("Sábado"), area);
        auto* f = new QFormLayout(grupo);
        for (int i = 0; i < 4; ++i) {
            // Flattens group and position into one index: the third Saturday time has g = 1 and i
            // = 2, so k = 6, which is HorIni2ExpSab.
            const int k = g * 4 + i;
            mascaras_[k] = new QLineEdit(grupo);
            mascaras_[k]->setObjectName(QStringLiteral("Msk%1").arg(QLatin1String(kCampos[k])));
            // With this mask an untouched edit still returns ":" from text(), so a plain isEmpty()
            // can't tell that no time was typed; ValidaCampos() asks expediente::Vazia instead.
            mascaras_[k]->setInputMask(QStringLiteral("99:99;_"));
            mascaras_[k]->setMaximumWidth(70);
            f->addRow(expediente::Rotulos[i], mascaras_[k]);
            ocultos_[k] = new QLineEdit(grupo);
            ocultos_[k]->setObjectName(QStringLiteral("Edt%1").arg(QLatin1String(kCampos[k])));
            ocultos_[k]->hide();
            // textEdited fires for typing but not for setText() or clear(), so filling the masks
            // from a record or clearing them does not mark the form as changed.
            connect(mascaras_[k], &QLineEdit::textEdited, this, &TFrmFuncExp::MarcaAlteracao);
        }
        turnos->addWidget(grupo);
    }
    auto* ctps = new QGroupBox(QStringLiteral("CTPS"), area);
    auto* c = new QFormLayout(ctps);
    c->addRow(QStringLiteral("Nº"), texto(ctps, "EdtCTPS", 5, true));
    c->addRow(QStringLiteral("Série"), texto(ctps, "EdtSerCTPS", 4, true));
    turnos->addWidget(ctps);
    layout->addLayout(turnos);
    auto* grade = new QTableView(area);
    grade->setObjectName(QStringLiteral("DbgFunc"));
    layout->addWidget(grade, 1);

    Configuracao cfg;
    cfg.tabela = QStringLiteral("TbFuncionarios");
    cfg.nomeBinding = QStringLiteral("DbiFuncionarios");
    cfg.chaves = {QStringLiteral("EdtNumREM")};
    cfg.janelas = {"EdtNumREM", "EdtNomFunc", "EdtDatNas"};
    // Lists the hidden edits, not the masks, under the names given to them above. A time typed in
    // a mask reaches the listed edit only through ValidaCampos().
    for (const char* campo : kCampos)
        cfg.janelas << QStringLiteral("Edt%1").arg(QLatin1String(campo));
    cfg.janelas << "EdtDscFun" << "" << "" << "EdtCTPS" << "EdtSerCTPS";
    cfg.obrigatorios = {QStringLiteral("EdtNumREM:Número do REM"), QStringLiteral("EdtNomFunc:Nome do Funcionário")};
    cfg.busca = Busca::AoSair;
    cfg.cancelaNoCorrente = true;
    cfg.grade = QStringLiteral("DbgFunc");
    cfg.colunas = {{QStringLiteral("Num_REM"), QStringLiteral("Nº REM")},
                   {QStringLiteral("Nom_Func"), QStringLiteral("Nome")},
                   {QStringLiteral("Dsc_Fun"), QStringLiteral("Função")}};
    cfg.dicaGravar = QStringLiteral("Grava dados do funcionário corrente");
    cfg.dicaExcluir = QStringLiteral("Exclui o funcionário corrente");
    cfg.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo funcionário");
    cfg.dicaImprimir = QStringLiteral("Imprime os funcionários da administração");
    cfg.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    cfg.dicaAnterior = QStringLiteral("Funcionário Anterior");
    cfg.dicaProximo = QStringLiteral("Próximo Funcionário");
    configura(cfg);

    QPushButton* pesquisa = botaoNaBarra(QStringLiteral("PanPesquisa"), QStringLiteral("BtnPesquisar"),
                                         QStringLiteral("PES&QUISAR"));
    // The key is replaced only when the search was both accepted and made a selection; otherwise
    // the current record stays. The key edit must be filled before BuscaChave() is called.
    connect(pesquisa, &QPushButton::clicked, this, [this] {
        TFrmConFunc busca(this);
        if (ui::runModal(busca) == QDialog::Accepted && busca.Selecionou) {
            chave()->setText(busca.NumREM);
            BuscaChave();
        }
    });
    resize(760, 560);
}

// All checks run before anything is copied, so a rejected date or time leaves the hidden edits as
// they were.
bool TFrmFuncExp::ValidaCampos()
{
    QWidget* nascimento = findChild<QWidget*>(QStringLiteral("EdtDatNas"));
    // An empty date field may still hold its slashes, so they are removed before the test; a blank
    // birth date is accepted and any other text must pass ValidaData(). The cast relies on
    // EdtDatNas being the CampoData made in the constructor.
    if (!static_cast<QLineEdit*>(nascimento)->text().remove('/').trimmed().isEmpty() && !ValidaData(nascimento))
        return false;
    for (QLineEdit* m : mascaras_)
        if (!expediente::Vazia(m->text()) && !ValidaHora(m))
            return false;
    // A typed 07:30 is stored as DataZero followed by "07:30". A blank mask writes an empty
    // string, which also wipes a time left from before.
    for (int k = 0; k < 8; ++k) {
        const QTime t = expediente::LeHora(mascaras_[k]->text());
        ocultos_[k]->setText(t.isValid() ? QDateTime(expediente::DataZero, t).toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                                         : QString());
    }
    return true;
}

void TFrmFuncExp::FormataExibicao()
{
    for (int k = 0; k < 8; ++k) {
        const QString guardado = ocultos_[k]->text().trimmed();
        // In "dd/MM/yyyy hh:mm" the date takes 10 characters and a space follows, so the time is
        // the 5 characters from index 11. Text holding a date alone has nothing there and is shown
        // as 00:00, which keeps midnight apart from an empty value, shown as a blank mask.
        mascaras_[k]->setText(guardado.isEmpty() ? QString() : guardado.mid(11, 5).isEmpty() ? QStringLiteral("00:00")
                                                                                           : guardado.mid(11, 5));
    }
}

// Only the masks are emptied here; the hidden edits get their new values when ValidaCampos() next
// rewrites all eight.
void TFrmFuncExp::AposLimpar()
{
    for (QLineEdit* m : mascaras_)
        m->clear();
}

// An empty page model ends in a message, so the print dialog opens only when there are pages.
void TFrmFuncExp::Imprime()
{
    const report::PageModel paginas = TFrmImFunAdm::Gera();
    if (paginas.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há funcionários para imprimir."));
        return;
    }
    report::printWithDialog(paginas, this);
}

REGISTER_SCREEN("MitFunAdmFil", OpenMode::Child, TFrmFuncExp)
