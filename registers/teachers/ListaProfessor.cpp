/*
 * Builds a grid, editors and buttons from a Definicao and keeps them in step with one teacher's
 * rows. abre stores the teacher and goes through releia, which refills the choices, binds the
 * parameters and opens the data set; picking a row moves the data set and copies that row into the
 * editors. Two pieces of state decide what GRAVAR does: inserindo_ marks a new row, and
 * chaveAtual_ holds the stored key of the row shown. After a successful write or delete the list
 * is read again and alterada is emitted.
 */
#include "registers/teachers/ListaProfessor.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/UtilitBD.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("HH:mm");

QDate dataDe(const QLineEdit* e) { return LeData(e->text()); }
QTime hora(const QLineEdit* e) { return QTime::fromString(e->text().trimmed(), kFormatoHora); }

QPushButton* botao(QWidget* pai, QHBoxLayout* layout, const QString& nome, const QString& texto)
{
    auto* b = Botao(pai, nome, texto);
    layout->addWidget(b);
    return b;
}

}  // namespace

// The base class reads titulo before def_ takes definicao by move, as bases are initialised first.
// No rows are read here; that waits for abre.
ListaProfessor::ListaProfessor(Definicao definicao, QWidget* parent) : QGroupBox(definicao.titulo, parent), def_(std::move(definicao))
{
    setObjectName(def_.nome);
    auto* layout = new QVBoxLayout(this);
    dados_ = new db::QueryDataSet(conexao(), def_.sql, this);
    QList<db::DataSetModel::Column> colunas;
    for (const Campo& c : def_.campos)
        colunas << db::DataSetModel::Column(c.exibe.isEmpty() ? c.colunas.value(0) : c.exibe, c.rotulo);
    modelo_ = new db::DataSetModel(*dados_, colunas, this);
    grade_ = new QTableView(this);
    grade_->setObjectName(def_.grade);
    grade_->setModel(modelo_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    ui::AjustaColunas(*grade_);
    layout->addWidget(grade_, 1);

    auto* editores = new QGridLayout;
    // editores_ gets one widget per field in the order of def_.campos; the other methods pair the
    // two by index, so neither may be reordered or skipped alone.
    for (int i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos.at(i);
        QWidget* e = criaEditor(c);
        editores_ << e;
        editores->addWidget(new QLabel(c.rotulo, this), 0, i);
        editores->addWidget(e, 1, i);
    }
    layout->addLayout(editores);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnNovo_ = botao(this, botoes, "BtnNovo" + def_.nome, QStringLiteral("NOVO"));
    BtnGravar_ = botao(this, botoes, "BtnGravar" + def_.nome, QStringLiteral("GRAVAR"));
    BtnExcluir_ = botao(this, botoes, "BtnExcluir" + def_.nome, QStringLiteral("EXCLUIR"));
    BtnCancelar_ = botao(this, botoes, "BtnCancelar" + def_.nome, QStringLiteral("CANCELAR"));
    layout->addLayout(botoes);

    auto escolhe = [this](const QModelIndex& i) {
        if (i.isValid() && modelo_->moveTo(i.row()))
            mostraLinha();
    };
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, escolhe);
    // A click on the row that is already current raises no currentRowChanged; after NOVO has
    // emptied the editors, this is what brings that row back.
    connect(grade_, &QTableView::clicked, this, escolhe);
    connect(BtnNovo_, &QPushButton::clicked, this, [this] {
        // A row shown may have added its own choice, which a new row may not take.
        try {
            preencheEscolhas();
        } catch (const db::DbError& e) {
            erros::Mostra(e);
            return;
        }
        // limpa sets inserindo_ to false and empties the key, so the flag is set after it, and
        // habilita, which reads both, comes last.
        limpa();
        inserindo_ = true;
        habilita();
        if (!editores_.isEmpty())
            editores_.first()->setFocus();
    });
    connect(BtnGravar_, &QPushButton::clicked, this, [this] { grava(); });
    connect(BtnExcluir_, &QPushButton::clicked, this, [this] { exclui(); });
    connect(BtnCancelar_, &QPushButton::clicked, this, [this] { releia(chaveAtual_); });
    habilita();
}

// Editors other than the combo must be QLineEdits, CampoData included: later methods reach them by
// static_cast, which checks nothing at run time.
QWidget* ListaProfessor::criaEditor(const Campo& c)
{
    QWidget* w = nullptr;
    switch (c.tipo) {
    case Tipo::Escolha: {
        auto* combo = new QComboBox(this);
        w = combo;
        break;
    }
    case Tipo::Data: w = new CampoData(this); break;
    case Tipo::Hora: {
        auto* e = new QLineEdit(this);
        // With this mask an untouched editor returns ":" and not an empty text; valida takes the
        // colon away before testing for blank.
        e->setInputMask(QStringLiteral("99:99;_"));
        w = e;
        break;
    }
    default: {
        auto* e = new QLineEdit(this);
        if (c.tamanho > 0)
            e->setMaxLength(c.tamanho);
        if (c.maiusculas)
            e->setValidator(new ui::Maiusculas(e));
        w = e;
    }
    }
    w->setObjectName(c.objeto);
    return w;
}

QLineEdit* ListaProfessor::edit(const QString& objeto) const { return findChild<QLineEdit*>(objeto); }

// def_.parametros is called afresh at each read, so a changed weekday or session period is picked
// up. Cod_Pro goes in last and wins over an entry of that name.
QVariantMap ListaProfessor::parametros() const
{
    QVariantMap p = def_.parametros ? def_.parametros() : QVariantMap();
    p.insert(QStringLiteral("Cod_Pro"), codPro_);
    return p;
}

void ListaProfessor::abre(int codPro, bool podeGravar)
{
    codPro_ = codPro;
    podeGravar_ = podeGravar;
    // A list that failed to open is tried again.
    setEnabled(true);
    releia({});
}

void ListaProfessor::fecha()
{
    dados_->close();
    modelo_->reload();
    limpa();
    habilita();
}

// Choices the teacher may still take are read again after every change of his rows.
void ListaProfessor::preencheEscolhas()
{
    for (int i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos.at(i);
        if (c.tipo != Tipo::Escolha)
            continue;
        auto* combo = static_cast<QComboBox*>(editores_.at(i));
        combo->clear();
        db::Query q(conexao(), c.sqlEscolha);
        if (c.sqlEscolha.contains(QLatin1String(":Cod_Pro")))
            q.bind("Cod_Pro", codPro_);
        q.exec();
        // Cod_Cur, Num_Niv, Sgl_Niv gives n = 3: columns 0 and 1 become the item's data and column
        // 2 its text.
        const int n = q.record().count();
        while (q.next()) {
            QVariantList v;
            for (int k = 0; k < n - 1; ++k)
                v << q.value(k).variant();
            combo->addItem(q.value(n - 1).asString().trimmed(), v);
        }
        // Qt makes the first item added to an empty combo current; without this reset a choice
        // nobody made would pass valida.
        combo->setCurrentIndex(-1);
    }
}

void ListaProfessor::limpa()
{
    for (QWidget* w : editores_) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(-1);
        else
            static_cast<QLineEdit*>(w)->clear();
    }
    inserindo_ = false;
    chaveAtual_.clear();
}

// limpa comes first because it empties the key and ends an insertion. The key is then taken as
// read from the data set, since grava and exclui find the row by it.
void ListaProfessor::mostraLinha()
{
    limpa();
    for (const QString& k : def_.chave)
        chaveAtual_.insert(k, dados_->value(k));
    for (int i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos.at(i);
        QWidget* w = editores_.at(i);
        const QVariant v = dados_->value(c.colunas.value(0));
        switch (c.tipo) {
        case Tipo::Escolha: {
            auto* combo = static_cast<QComboBox*>(w);
            QVariantList linha;
            for (const QString& col : c.colunas)
                linha << dados_->value(col);
            int achado = -1;
            for (int k = 0; k < combo->count() && achado < 0; ++k)
                if (combo->itemData(k).toList() == linha)
                    achado = k;
            // The row's own choice is no longer offered to a new row: it is shown all the same.
            if (achado < 0) {
                combo->addItem(dados_->text(c.exibe).trimmed(), linha);
                achado = combo->count() - 1;
            }
            combo->setCurrentIndex(achado);
            break;
        }
        case Tipo::Data: static_cast<QLineEdit*>(w)->setText(v.isNull() ? QString() : v.toDate().toString(kFormatoData)); break;
        case Tipo::Hora: static_cast<QLineEdit*>(w)->setText(v.isNull() ? QString() : v.toTime().toString(kFormatoHora)); break;
        default: static_cast<QLineEdit*>(w)->setText(dados_->text(c.colunas.value(0)).trimmed());
        }
    }
    habilita();
}

// Without a teacher number above 0 and the write permission, only the grid stays usable. EXCLUIR
// needs a stored key; GRAVAR and CANCELAR also serve a new row, whose key is empty.
void ListaProfessor::habilita()
{
    const bool ativo = codPro_ > 0 && podeGravar_;
    const bool linha = !chaveAtual_.isEmpty();
    BtnNovo_->setEnabled(ativo);
    BtnGravar_->setEnabled(ativo && (inserindo_ || linha));
    BtnExcluir_->setEnabled(ativo && linha && !inserindo_);
    BtnCancelar_->setEnabled(ativo && (inserindo_ || linha));
    for (QWidget* w : editores_)
        w->setEnabled(ativo && (inserindo_ || linha));
}

// The fields in the grid's order: the first one that fails gives the message.
bool ListaProfessor::valida()
{
    for (int i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos.at(i);
        QWidget* w = editores_.at(i);
        const QString falta = c.mensagem.isEmpty() ? "Falta digitar " + c.rotulo + "!" : c.mensagem;
        auto falha = [w](const QString& mensagem) {
            ui::Prompts::error(mensagem);
            w->setFocus();
            return false;
        };
        if (c.tipo == Tipo::Escolha) {
            if (static_cast<QComboBox*>(w)->currentIndex() < 0)
                return falha(falta);
            continue;
        }
        auto* e = static_cast<QLineEdit*>(w);
        const QString texto = e->text().trimmed();
        // Blank depends on the type: a time loses the mask's colon first, so ":" counts as blank
        // while "9:" goes on and fails as an invalid time.
        const bool vazio = c.tipo == Tipo::Data   ? DataVazia(texto)
                           : c.tipo == Tipo::Hora ? QString(texto).remove(':').trimmed().isEmpty()
                                                  : texto.isEmpty();
        // A date with its own message is mandatory whatever obrigatorio says: blank and unreadable
        // text both end in that message. Dates without one go on to the checks below.
        if (c.tipo == Tipo::Data && !c.mensagem.isEmpty()) {
            if (!dataDe(e).isValid())
                return falha(c.mensagem);
            continue;
        }
        if (vazio) {
            if (c.obrigatorio)
                return falha(falta);
            continue;
        }
        if (c.tipo == Tipo::Data && !ValidaData(e))
            return false;
        if (c.tipo == Tipo::Hora && !hora(e).isValid())
            return falha(c.rotulo + " incorreta.");
        if (c.tipo == Tipo::Inteiro && !ValidaInteiro(e, c.rotulo + " inválido!"))
            return false;
    }
    return !def_.verifica || def_.verifica(*this, inserindo_ ? QVariantMap() : chaveAtual_);
}

// Gives one value per column of the field, in the order of colunas, with null for blank text. It
// relies on valida having run: toInt gives 0 for text that is no number.
QVariantList ListaProfessor::valores(int campo) const
{
    const Campo& c = def_.campos.at(campo);
    QWidget* w = editores_.at(campo);
    if (c.tipo == Tipo::Escolha)
        return static_cast<QComboBox*>(w)->currentData().toList();
    auto* e = static_cast<QLineEdit*>(w);
    const QString texto = e->text().trimmed();
    switch (c.tipo) {
    case Tipo::Data: return {DataVazia(texto) ? QVariant() : QVariant(dataDe(e))};
    case Tipo::Hora: return {hora(e).isValid() ? QVariant(hora(e)) : QVariant()};
    case Tipo::Inteiro: return {texto.isEmpty() ? QVariant() : QVariant(texto.toInt())};
    default: return {texto.isEmpty() ? QVariant() : QVariant(c.maiusculas ? texto.toUpper() : texto)};
    }
}

void ListaProfessor::grava()
{
    // valida can reach the database through def_.verifica, hence a try of its own; no row has been
    // written at this point.
    try {
        if (!valida())
            return;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    QVariantMap linha;
    for (int i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos.at(i);
        const QVariantList v = valores(i);
        for (int k = 0; k < c.colunas.size(); ++k)
            linha.insert(c.colunas.at(k), v.value(k));
    }
    const bool novo = inserindo_;
    // Only a new row gets Cod_Pro and the fixos; an UPDATE does not set them from here, so the
    // stored values stay.
    if (novo) {
        linha.insert(QStringLiteral("Cod_Pro"), codPro_);
        if (def_.fixos) {
            const QVariantMap fixos = def_.fixos();
            for (auto it = fixos.cbegin(); it != fixos.cend(); ++it)
                linha.insert(it.key(), it.value());
        }
    }
    QVariantMap chave;
    ui::WaitCursor espera;
    try {
        db::Transaction t(conexao());
        // The number must be in linha before the column loop below, or the INSERT would lack its
        // key column.
        if (novo && !def_.sequencia.isEmpty())
            linha.insert(def_.sequencia, ObtemSequencia(def_.sequencia));
        QStringList colunas, marcas;
        // Names and markers come from one pass over the map, so the INSERT's two lists stay in
        // step; for an UPDATE the marker is a whole assignment, such as Dsc_Dpl = :Dsc_Dpl.
        for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
            colunas << it.key();
            marcas << (novo ? ":" + it.key() : it.key() + " = :" + it.key());
        }
        QString sql;
        if (novo) {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(def_.tabela, colunas.join(", "), marcas.join(", "));
        } else {
            // The Ant_ prefix keeps the old key apart from the new value of the same column: a
            // promotion whose date changes has SET Dat_Prm = :Dat_Prm and WHERE Dat_Prm =
            // :Ant_Dat_Prm.
            QStringList onde{QStringLiteral("Cod_Pro = :Ant_Cod_Pro")};
            for (const QString& k : def_.chave)
                onde << k + " = :Ant_" + k;
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(def_.tabela, marcas.join(", "), onde.join(" AND "));
        }
        db::Query q(conexao(), sql);
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            q.bind(it.key(), it.value());
        if (!novo) {
            q.bind("Ant_Cod_Pro", codPro_);
            for (const QString& k : def_.chave)
                q.bind("Ant_" + k, chaveAtual_.value(k));
        }
        q.exec();
        // An UPDATE that meets no row is no error to the database, so it is raised here, before
        // the commit. The return in the catch skips releia and leaves the typed values in the
        // editors.
        if (!novo && q.rowsAffected() == 0)
            throw db::DbError(QStringLiteral("O registro não existe mais: outra estação o excluiu."));
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // A key column may be missing from linha: on a changed weekday slot dHorIni comes from the
    // editor, but iDiaSem is no field and is taken from the old key.
    for (const QString& k : def_.chave)
        chave.insert(k, linha.contains(k) ? linha.value(k) : chaveAtual_.value(k));
    releia(chave);
    emit alterada();
}

// No typed value enters this statement, so the key columns bind under their own names. A row
// already gone deletes nothing and still leads to the re-read.
void ListaProfessor::exclui()
{
    if (chaveAtual_.isEmpty() || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    QStringList onde{QStringLiteral("Cod_Pro = :Cod_Pro")};
    for (const QString& k : def_.chave)
        onde << k + " = :" + k;
    try {
        db::Transaction t(conexao());
        db::Query q(conexao(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(def_.tabela, onde.join(" AND ")));
        q.bind("Cod_Pro", codPro_);
        for (const QString& k : def_.chave)
            q.bind(k, chaveAtual_.value(k));
        q.exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
        return;
    }
    releia({});
    emit alterada();
}

// The teacher's rows again, on the row of the key given when it is there.
void ListaProfessor::releia(const QVariantMap& chave)
{
    limpa();
    dados_->close();
    try {
        // The choices are refilled before a row is shown: mostraLinha may add an item to a combo,
        // and a later refill would clear it away.
        preencheEscolhas();
        const QVariantMap p = parametros();
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            dados_->bind(it.key(), it.value());
        dados_->open();
        modelo_->reload();
        grade_->resizeColumnsToContents();
        if (!chave.isEmpty()) {
            // The walk moves the data set itself, so at a match its current row is the one to
            // select. With no match, as when a saved row no longer fits the list's condition, the
            // editors stay blank.
            for (dados_->first(); !dados_->eof(); dados_->next()) {
                bool igual = true;
                for (auto it = chave.cbegin(); it != chave.cend() && igual; ++it)
                    igual = dados_->value(it.key()) == it.value();
                if (igual) {
                    grade_->selectRow(modelo_->currentRow());
                    // selectRow reaches mostraLinha through currentRowChanged only if the current
                    // row changes; the direct call fills the editors either way.
                    mostraLinha();
                    break;
                }
            }
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // habilita below cannot undo this: children of a disabled widget stay disabled until abre
        // enables the group again.
        setEnabled(false);
    }
    habilita();
}
