/*
 * Turns the course-type radios, the period combo and the student edits into one period and one
 * student code. The widgets hold the state: Periodo, Lirvane and CodAlu read them afresh at each
 * call. LigaPesquisa has to run before Prepara if the search button is to be disabled for a fixed
 * student.
 */
#include "registers/shared/PeriodoAluno.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void PreenchePeriodosAtual(QComboBox* combo)
{
    const QString atual = App::instance().session().Num_PerAtu;
    try {
        PreenchePeriodos(atual, combo, 1, 2, 2);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // The combo shows periods in another form than the stored one, so the period is converted
    // before it is looked up.
    SelecionaItemCombo(combo, ConvertePeriodo(atual, 1));
}

PeriodoAluno::PeriodoAluno(QRadioButton* regulares, QComboBox* periodos, QRadioButton* lirvane, QLineEdit* codAlu,
                           QLineEdit* nomAlu, QObject* parent)
    : QObject(parent), regulares_(regulares), periodos_(periodos), lirvane_(lirvane), codAlu_(codAlu), nomAlu_(nomAlu)
{
    auto muda = [this] {
        periodos_->setEnabled(regulares_->isChecked());
        emit periodoAlterado();
    };
    // clicked comes from the user's action and not from setChecked, so Prepara can set the radios
    // without emitting periodoAlterado.
    connect(regulares_, &QRadioButton::clicked, this, muda);
    connect(lirvane_, &QRadioButton::clicked, this, muda);
}

void PeriodoAluno::Prepara(const QString& periodoChamador, int alunoFixo, const QString& itemExtra)
{
    const SessionState& s = App::instance().session();
    PreenchePeriodos(s.Num_PerAtu, periodos_, 1, 2, 2);
    if (!itemExtra.isEmpty())
        periodos_->addItem(itemExtra);
    const QString periodo = periodoChamador.isEmpty() ? s.Num_PerAtu : periodoChamador;
    // Without the emptiness test, a missing period would equal an unset pseudo-period and check
    // the wrong radio.
    if (!s.sNumPerLV.isEmpty() && periodo == s.sNumPerLV) {
        lirvane_->setChecked(true);
        // The disabled combo still gets the current period, ready for a switch back to the regular
        // courses.
        SelecionaPeriodo(s.Num_PerAtu);
    } else {
        regulares_->setChecked(true);
        SelecionaPeriodo(periodo);
    }
    periodos_->setEnabled(regulares_->isChecked());
    alunoFixo_ = alunoFixo;
    if (alunoFixo != 0) {
        codAlu_->setText(QString::number(alunoFixo));
        codAlu_->setEnabled(false);
    }
    if (pesquisar_)
        pesquisar_->setEnabled(alunoFixo == 0);
}

void PeriodoAluno::LigaPesquisa(QPushButton* botao)
{
    pesquisar_ = botao;
    botao->setToolTip(QStringLiteral("Tela de pesquisa de Alunos"));
    connect(botao, &QPushButton::clicked, this, [this] {
        TFrmConAlu pesquisa(codAlu_->window());
        if (lirvane_->isChecked())
            pesquisa.TipoPesquisa = 0;
        // A cancelled search, one without a selection or one with fewer than two values leaves the
        // edits as they were; the first value is the code and the second the name.
        if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2)
            return;
        codAlu_->setText(pesquisa.ObjTelaAlu.Valores.at(0));
        nomAlu_->setText(pesquisa.ObjTelaAlu.Valores.at(1));
        emit alunoEscolhido();
    });
}

void PeriodoAluno::SelecionaPeriodo(const QString& periodo)
{
    if (periodo.isEmpty())
        return;
    const QString mostrado = ConvertePeriodo(periodo, 1);
    // Items may start with a blank, so that form is tried first and the bare one next. A period
    // found in neither form goes in at the top with the blank, as " 1/2024".
    int i = periodos_->findText(' ' + mostrado);
    if (i < 0)
        i = periodos_->findText(mostrado);
    if (i < 0) {
        periodos_->insertItem(0, ' ' + mostrado);
        i = 0;
    }
    periodos_->setCurrentIndex(i);
}

bool PeriodoAluno::Lirvane() const { return lirvane_->isChecked(); }

QString PeriodoAluno::Periodo() const
{
    if (lirvane_->isChecked())
        return App::instance().session().sNumPerLV;
    const QString texto = periodos_->currentText().trimmed();
    // Only six characters with the slash in second place, like "1/2024", are taken as a period. An
    // extra item such as "<Outro>" has seven and gives an empty result.
    if (texto.size() != 6 || texto.at(1) != '/')
        return {};
    return ConvertePeriodo(texto, 0);
}

int PeriodoAluno::CodAlu() const { return codAlu_->text().trimmed().toInt(); }

bool PeriodoAluno::MostraNome(const QString& naoCadastrado)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :Cod_Alu");
    q.bind("Cod_Alu", CodAlu()).exec();
    const bool achou = q.first();
    nomAlu_->setText(achou ? q.value(0).asString() : naoCadastrado);
    return achou;
}

bool PeriodoAluno::SaiCodigoAluno(const QString& naoCadastrado)
{
    const QString texto = codAlu_->text().trimmed();
    if (texto.isEmpty())
        return false;
    bool ok = false;
    // CodAlu turns text that is not a number into 0, so the conversion is repeated here with a
    // flag that tells the two apart.
    texto.toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Código do aluno inválido !"));
        codAlu_->setFocus();
        return false;
    }
    MostraNome(naoCadastrado);
    // True means only that the code is a number; for an unknown student the name edit now holds
    // naoCadastrado.
    return true;
}
