/*
 * Searches schools by part of their name and of their district. The base dialog supplies the
 * filter box, the grid and the query object; the methods here reset the criteria, build the
 * statement and copy the chosen line. The field names given to the grid, selected by MontaConsulta
 * and read by CopiaLinha have to agree.
 */
#include "enrolment/frontdesk/TFrmConEsc.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Like.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// The typed text anywhere in the column, literally and without regard to case.
QString contem(const QString& coluna, const QString& parametro)
{
    // Column and parameter names become part of the SQL, so they must be fixed texts of this code;
    // what the user types goes only through bind. The leading blank and AND let the piece follow
    // an existing WHERE.
    return QStringLiteral(" AND upper(%1) LIKE upper(:%2)").arg(coluna, parametro);
}
}  // namespace

TDkcBairros::TDkcBairros(QWidget* parent) : QComboBox(parent) { setObjectName(QStringLiteral("DkcBairro")); }

// Refills the list from the table. The last step removes the selection that the first added item
// receives by itself, which would otherwise act as a filter.
void TDkcBairros::carrega()
{
    clear();
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT sDscBai FROM TbBairros WHERE sDscBai IS NOT NULL ORDER BY sDscBai"));
    q.exec();
    while (q.next())
        addItem(q.value(0).asString());
    setCurrentIndex(-1);
}

void TDkcBairros::keyPressEvent(QKeyEvent* event)
{
    // The list has no empty entry, so this key is the way back to "any district". It is consumed
    // here and does not reach the combo box.
    if (event->key() == Qt::Key_Delete) {
        setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}

TFrmConEsc::TFrmConEsc(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR ESCOLAS"), parent)
{
    setObjectName(QStringLiteral("FrmConEsc"));
    auto* criterios = new QGridLayout(GbxFiltro);
    EdtNomEsc = new QLineEdit(GbxFiltro);
    EdtNomEsc->setObjectName(QStringLiteral("EdtNomEsc"));
    EdtNomEsc->setMaxLength(35);
    EdtNomEsc->setValidator(new ui::Maiusculas(EdtNomEsc));
    DkcBairro = new TDkcBairros(GbxFiltro);
    criterios->addWidget(new QLabel(QStringLiteral("Nome da Escola"), GbxFiltro), 0, 0);
    criterios->addWidget(EdtNomEsc, 1, 0);
    criterios->addWidget(new QLabel(QStringLiteral("Bairro da Escola"), GbxFiltro), 0, 1);
    criterios->addWidget(DkcBairro, 1, 1);
    criterios->setColumnStretch(0, 1);
    defineGrade(QStringLiteral("DbgConEsc"), {{QStringLiteral("iCodEsc"), QStringLiteral("Código")},
                                              {QStringLiteral("sNomEsc"), QStringLiteral("Nome da Escola")},
                                              {QStringLiteral("sDscBai"), QStringLiteral("Bairro da Escola")}});
    consulta->setObjectName(QStringLiteral("QryConEsc"));
    resize(600, 400);
}

void TFrmConEsc::Mostra()
{
    EdtNomEsc->clear();
    DkcBairro->carrega();
    EdtNomEsc->setFocus();
}

// Each criterion is added only when filled in; with both blank, every school that has a matching
// district is listed. ORDER BY goes in last because the conditions must come before it.
std::optional<TFrmPesquisa::Consulta> TFrmConEsc::MontaConsulta()
{
    Consulta c;
    c.sql = QStringLiteral("SELECT E.iCodEsc, E.sNomEsc, B.sDscBai FROM TbEscolas E, TbBairros B WHERE B.iCodBai = E.iCodBai");
    const QString nome = EdtNomEsc->text().trimmed();
    if (!nome.isEmpty()) {
        c.sql += contem(QStringLiteral("E.sNomEsc"), QStringLiteral("NomEsc"));
        // semCuringas is applied to the typed text before the two outer signs are added, otherwise
        // it would treat those as typed text too.
        c.bind(QStringLiteral("NomEsc"), '%' + db::semCuringas(nome) + '%');
    }
    const QString bairro = DkcBairro->currentIndex() >= 0 ? DkcBairro->currentText().trimmed() : QString();
    if (!bairro.isEmpty()) {
        c.sql += contem(QStringLiteral("B.sDscBai"), QStringLiteral("DscBai"));
        // The district is compared by its text and not by its code, so choosing CENTRO also brings
        // schools of a district called CENTRO SUL.
        c.bind(QStringLiteral("DscBai"), '%' + db::semCuringas(bairro) + '%');
    }
    c.sql += QStringLiteral(" ORDER BY E.sNomEsc");
    return c;
}

void TFrmConEsc::CopiaLinha()
{
    CodEsc = consulta->value(QStringLiteral("iCodEsc")).toInt();
    NomEsc = consulta->text(QStringLiteral("sNomEsc"));
    DscBai = consulta->text(QStringLiteral("sDscBai"));
}

REGISTER_SCREEN("TFrmConEsc", OpenMode::Modal, TFrmConEsc)
