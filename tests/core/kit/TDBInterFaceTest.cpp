/*
 * Drives a binding between a form's controls and a database table, and checks both directions:
 * records shown in the controls, and typed values saved or deleted. The fixture builds a form, a
 * table data set and the binding on the admin connection; each test then fills the key edit, sets
 * a mode where it matters, calls the binding and looks at the controls, the recorded prompts and
 * the stored rows. Refusals are expected as prompts outside a transaction and as exceptions inside
 * one.
 */
#include "core/kit/TDBInterFace.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString one(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    return q.first() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).asString()) : QStringLiteral("<none>");
}

}  // namespace

// A form with one control of each kind bound to TbProva, and one surplus entry past the table's fields.
class TDBInterFaceTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY, Nom varchar(10), Obs text, Tip char(1), "
            "Flg char(1), Vlr numeric(9,2))");
        // The rows cover the odd cases: row 2 has a Tip that is no item of the group and a null
        // Vlr, and row 3 has a null Tip and a Flg that is neither A nor I.
        sql("INSERT INTO TbProva VALUES (1, 'UM', 'linha', 'B', 'A', 1.5), (2, 'DOIS', NULL, 'X', 'I', NULL), "
            "(3, 'TRES', NULL, NULL, 'Z', 3)");
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        for (const char* name : {"EdtCod", "EdtNom", "EdtVlr", "EdtSobra"}) {
            auto* e = new QLineEdit(form.get());
            e->setObjectName(name);
            layout->addWidget(e);
        }
        memo = new QPlainTextEdit(form.get());
        memo->setObjectName("MemObs");
        group = new QGroupBox(form.get());
        group->setObjectName("RgpTip");
        auto* items = new QVBoxLayout(group);
        for (const char* text : {"A", "&B", "C"}) {
            auto* b = new QRadioButton(text, group);
            items->addWidget(b);
        }
        check = new QCheckBox("Ativo", form.get());
        check->setObjectName("ChbAtivo");
        table = new db::TableDataSet(*adminConnection, "TbProva", form.get());
        dbi = new TDBInterFace(form.get());
        dbi->setDataSet(table);
        dbi->setKeyStrings({"EdtCod"});
        // Entries pair with the table's columns by position, so their order must follow the CREATE
        // TABLE: the sixth, EdtVlr, is Vlr, and the seventh has no column. The name "edtcod" still
        // finds EdtCod, as case is ignored. After the colon come the letters stored for checked
        // and unchecked, here A and I.
        dbi->setWindowsStrings({"edtcod", "EdtNom", "MemObs", "RgpTip", "ChbAtivo:AI", "EdtVlr", "EdtSobra"});
        dbi->setRequiredFields({"EdtCod:Código", "EdtNom:Nome"});
    }

    QLineEdit* edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    // Index of the checked radio button in the order the buttons were created, or -1 when none is
    // checked.
    int checkedItem()
    {
        const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->isChecked())
                return i;
        return -1;
    }

    // The form owns the controls, the data set and the binding as its Qt children, so the raw
    // pointers below are valid only while it lives.
    std::unique_ptr<QWidget> form;
    QPlainTextEdit* memo = nullptr;
    QGroupBox* group = nullptr;
    QCheckBox* check = nullptr;
    db::TableDataSet* table = nullptr;
    TDBInterFace* dbi = nullptr;
};

TEST_F(TDBInterFaceTest, DisplayCopiesTheRecordOrBlanksAllButTheKey)
{
    // Filled beforehand so that the later check for an empty text proves Display cleared it.
    edit("EdtSobra")->setText("sobra");
    edit("EdtCod")->setText("1");
    dbi->Display();
    EXPECT_TRUE(dbi->Seek());
    EXPECT_EQ(edit("EdtNom")->text(), "UM");
    EXPECT_EQ(memo->toPlainText(), "linha");
    // The stored 'B' selects the button captioned "&B": the mnemonic mark does not count in the
    // comparison.
    EXPECT_EQ(checkedItem(), 1);
    EXPECT_TRUE(check->isChecked());
    // The stored 1.50 is shown with a decimal comma and without the trailing zero.
    EXPECT_EQ(edit("EdtVlr")->text(), "1,5");
    // A surplus entry is cleared but never shown.
    EXPECT_EQ(edit("EdtSobra")->text(), "");

    // A stored item that is not among the group's items shows no selection; a letter other than A is unchecked.
    edit("EdtCod")->setText("2");
    dbi->Display();
    EXPECT_EQ(checkedItem(), -1);
    EXPECT_FALSE(check->isChecked());

    // An empty or unknown key: nothing found, the key edit keeps what was typed, the rest is blank.
    for (const QString key : {"", "9"}) {
        edit("EdtCod")->setText(key);
        dbi->Display();
        EXPECT_FALSE(dbi->Seek());
        EXPECT_EQ(edit("EdtCod")->text(), key);
        EXPECT_EQ(edit("EdtNom")->text(), "");
        EXPECT_EQ(memo->toPlainText(), "");
        // Blanking selects the group's first item, unlike a stored value that matches no item,
        // which leaves the group with no selection (-1).
        EXPECT_EQ(checkedItem(), 0);
    }
}

TEST_F(TDBInterFaceTest, ModesPositionTheTable)
{
    struct Case {
        TDBInterFace::TMode mode;
        QString expected;
    };
    // The steps build on each other, as the table keeps its position between calls. Next on record
    // 3 and Prior on record 1 stay where they are and still count as found; moByPass shows the
    // current record without moving.
    const QList<Case> cases = {{TDBInterFace::moFirst, "1"}, {TDBInterFace::moNext, "2"}, {TDBInterFace::moLast, "3"},
                               {TDBInterFace::moNext, "3"}, {TDBInterFace::moPrior, "2"}, {TDBInterFace::moByPass, "2"},
                               {TDBInterFace::moPrior, "1"}, {TDBInterFace::moPrior, "1"}};
    for (const Case& c : cases) {
        dbi->setMode(c.mode);
        dbi->Display();
        EXPECT_TRUE(dbi->Seek());
        EXPECT_EQ(edit("EdtCod")->text(), c.expected) << "mode " << c.mode;
    }
    sql("DELETE FROM TbProva");
    // The rows were deleted by a separate statement, so the data set has to be read again before
    // it is seen as empty.
    table->refresh();
    for (auto mode : {TDBInterFace::moFirst, TDBInterFace::moNext, TDBInterFace::moByPass}) {
        dbi->setMode(mode);
        dbi->Display();
        EXPECT_FALSE(dbi->Seek());
    }
}

TEST_F(TDBInterFaceTest, SaveUpdatesOrInsertsByTheKeyAndKeepsTheCallersMode)
{
    // A mode that would go to record 1 is set on purpose: save must locate record 2 by the typed
    // key and then put the caller's mode back.
    dbi->setMode(TDBInterFace::moFirst);
    edit("EdtCod")->setText("2");
    edit("EdtNom")->setText(" DOIS ");
    edit("EdtVlr")->setText("12,25");
    // A memo holding only spaces is stored as null, while the spaces around " DOIS " are kept.
    memo->setPlainText("   ");
    group->findChildren<QRadioButton*>().at(2)->setChecked(true);
    check->setChecked(false);
    ASSERT_TRUE(dbi->save(true));
    EXPECT_EQ(dbi->Mode(), TDBInterFace::moFirst);
    // Traces each conversion: item 2 of the group is stored as C, the unchecked box as I, and
    // "12,25" as 12.25.
    EXPECT_EQ(one(*adminConnection, "SELECT Nom || '|' || Tip || '|' || Flg || '|' || Vlr FROM TbProva WHERE Cod = 2"),
              " DOIS |C|I|12.25");
    EXPECT_EQ(one(*adminConnection, "SELECT Obs FROM TbProva WHERE Cod = 2"), "<null>");
    EXPECT_EQ(edit("EdtNom")->text(), " DOIS ");

    // No record has key 7, so this save inserts. The name is still in its edit because save(true)
    // left the controls as they were; save(false) blanks them, the key edit included.
    edit("EdtCod")->setText("7");
    check->setChecked(true);
    ASSERT_TRUE(dbi->save(false));
    EXPECT_EQ(one(*adminConnection, "SELECT Flg || Nom FROM TbProva WHERE Cod = 7"), "A DOIS ");
    EXPECT_EQ(edit("EdtNom")->text(), "");
    EXPECT_EQ(edit("EdtCod")->text(), "");
    EXPECT_FALSE(dbi->Seek());
    // Three seeded rows plus the inserted key 7; the save under key 2 added none.
    EXPECT_EQ(one(*adminConnection, "SELECT count(*) FROM TbProva"), "4");
}

TEST_F(TDBInterFaceTest, SaveRefusesBlankRequiredFieldsAndShowsDatabaseErrors)
{
    edit("EdtCod")->setText("5");
    // Spaces alone count as blank for a required field. The prompt names the field by the caption
    // given after the colon in setRequiredFields.
    edit("EdtNom")->setText("  ");
    EXPECT_FALSE(dbi->save(true));
    EXPECT_EQ(prompts.texts(), QStringList{"Campo Obrigatório não preenchido:\n\rNome"});

    prompts.clear();
    // Longer than the 10 characters of Nom, so this refusal comes from the database and not from
    // the required-field check.
    edit("EdtNom")->setText("LONGO DEMAIS PARA A COLUNA");
    edit("EdtVlr")->setText("1,5");
    EXPECT_FALSE(dbi->save(true));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().icon, ui::Icon::Error);
    EXPECT_EQ(prompts.texts().first(), "Um texto é maior do que o campo permite.\nAbrevie-o e grave novamente.");
    // A failed save must not leave the data set in the middle of an edit or insert, while the
    // typed text stays in the control for correction.
    EXPECT_EQ(table->state(), db::DataSet::State::Browse);
    EXPECT_EQ(edit("EdtNom")->text(), "LONGO DEMAIS PARA A COLUNA");
    EXPECT_EQ(one(*adminConnection, "SELECT count(*) FROM TbProva WHERE Cod = 5"), "0");
    // No mode was set in this test, so moExact is the binding's initial mode, and the failed save
    // has kept it.
    EXPECT_EQ(dbi->Mode(), TDBInterFace::moExact);
}

// A value the table's check refuses is named by the caption of the field it was typed in, found through the
// constraint's column.
TEST_F(TDBInterFaceTest, ADatabaseRefusalOfAValueNamesItsField)
{
    // The seeded values 1.5, null and 3 all satisfy the check, as a null passes it; otherwise the
    // constraint could not be added.
    sql("ALTER TABLE dbo.TbProva ADD CONSTRAINT CkTbProva_Vlr CHECK (Vlr >= 0)");
    auto* rotulo = new QLabel("&Valor da Prova:", form.get());
    // The buddy link ties the caption to the edit. The message uses the label's text without the
    // mnemonic mark and the colon.
    rotulo->setBuddy(edit("EdtVlr"));
    edit("EdtCod")->setText("5");
    edit("EdtNom")->setText("CINCO");
    edit("EdtVlr")->setText("-1");
    EXPECT_FALSE(dbi->save(true));
    EXPECT_EQ(prompts.texts(), QStringList{"Valor não permitido em Valor da Prova.\nConfira os dados e grave novamente."});

    // A refusal the server does not tie to a column names no field.
    prompts.clear();
    // Vlr is numeric(9,2), which leaves seven digits before the decimal point; this value has
    // eight.
    edit("EdtVlr")->setText("12345678,9");
    EXPECT_FALSE(dbi->save(true));
    EXPECT_EQ(prompts.texts(), QStringList{"Um número está fora do limite do campo.\nConfira os dados e grave novamente."});
    EXPECT_EQ(one(*adminConnection, "SELECT count(*) FROM TbProva WHERE Cod = 5"), "0");
}

TEST_F(TDBInterFaceTest, DeleteAsksUnlessToldNotTo)
{
    edit("EdtCod")->setText("1");
    // Answering No gives a second, informational prompt and a false result.
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(dbi->Delete(false));
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Exclusão Cancelada!"}));
    EXPECT_EQ(prompts.shown().at(1).icon, ui::Icon::Information);

    prompts.clear();
    edit("EdtCod")->setText("2");
    // True skips the question. After a successful delete the key edit is blank too.
    EXPECT_TRUE(dbi->Delete(true));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(edit("EdtCod")->text(), "");

    // No record has key 8, so Delete returns false before asking, even though the question was not
    // turned off.
    edit("EdtCod")->setText("8");
    EXPECT_FALSE(dbi->Delete(false));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The foreign key makes the server refuse the delete of record 3. No screen name is registered
    // here for TbUsa, so the message speaks of another register in general.
    sql("CREATE TABLE dbo.TbUsa (Cod integer REFERENCES TbProva (Cod))");
    sql("INSERT INTO TbUsa VALUES (3)");
    edit("EdtCod")->setText("3");
    EXPECT_FALSE(dbi->Delete(true));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().first(), "Exclusão não permitida: este registro está em uso em outro cadastro do sistema.\n"
                                       "Exclua ou altere antes o que o utiliza.");
    // Record 1 survived the refused question and record 3 the foreign key; only record 2 is gone.
    EXPECT_EQ(one(*adminConnection, "SELECT string_agg(Cod::text, ',' ORDER BY Cod) FROM TbProva"), "1,3");
}

TEST_F(TDBInterFaceTest, KeySearchOverTheIndexFieldsExactAndNearest)
{
    sql("CREATE TABLE dbo.TbNiv (Cod_Cur integer, Num_Niv integer, Sgl char(3), PRIMARY KEY (Cod_Cur, Num_Niv))");
    sql("INSERT INTO TbNiv VALUES (1, 1, 'A1'), (2, 2, 'B2'), (2, 6, 'B6'), (4, 1, 'D1')");
    auto* second = new QLineEdit(form.get());
    second->setObjectName("EdtNiv");
    auto* niv = new db::TableDataSet(*adminConnection, "TbNiv", form.get());
    // With an index-field list, each key edit supplies the field at its own position: EdtCod gives
    // Cod_Cur and EdtNiv gives Num_Niv.
    niv->setIndexFieldNames("Cod_Cur;Num_Niv");
    TDBInterFace b(form.get());
    b.setDataSet(niv);
    b.setKeyStrings({"EdtCod", "EdtNiv"});
    // EdtNom stands third and so shows Sgl, which tells the cases below which row was reached.
    b.setWindowsStrings({"EdtCod", "EdtNiv", "EdtNom"});

    struct Case {
        TDBInterFace::TMode mode;
        QString cur, niv;
        bool found;
        QString shown;
    };
    // In moNear the row reached counts as found only if it agrees with every key edit that was
    // filled in. An empty second edit accepts any level, but an empty first one finds nothing.
    const QList<Case> cases = {
        {TDBInterFace::moExact, "2", "6", true, "B6"},
        {TDBInterFace::moExact, "2", "", false, ""},   // an empty key edit leaves its field null
        {TDBInterFace::moExact, "", "", false, ""},
        {TDBInterFace::moNear, "2", "", true, "B2"},   // the first of the course
        {TDBInterFace::moNear, "2", "5", false, ""},   // nearest is 2/6, which is not what was typed
        {TDBInterFace::moNear, "3", "", false, ""},    // nearest is 4/1
        {TDBInterFace::moNear, "", "6", false, ""},
        {TDBInterFace::moNear, "5", "", false, ""},    // past the end
    };
    for (const Case& c : cases) {
        b.setMode(c.mode);
        edit("EdtCod")->setText(c.cur);
        second->setText(c.niv);
        b.Display();
        EXPECT_EQ(b.Seek(), c.found) << c.cur.toStdString() << "/" << c.niv.toStdString();
        EXPECT_EQ(edit("EdtNom")->text(), c.shown) << c.cur.toStdString() << "/" << c.niv.toStdString();
    }

    // Without an index-field list the key edits together are one value of the primary key.
    sql("CREATE TABLE dbo.TbSgl (Sgl char(3) PRIMARY KEY, Nom varchar(10))");
    sql("INSERT INTO TbSgl VALUES ('AB', 'JUNTOS')");
    auto* sgl = new db::TableDataSet(*adminConnection, "TbSgl", form.get());
    b.setDataSet(sgl);
    // Sgl goes to EdtSobra so that showing the record does not overwrite the key edits. "A" and
    // "B" are joined to "AB", which matches the char(3) key despite its padding.
    b.setWindowsStrings({"EdtSobra", "EdtNom"});
    b.setMode(TDBInterFace::moExact);
    edit("EdtCod")->setText("A");
    second->setText("B");
    b.Display();
    EXPECT_TRUE(b.Seek());
    EXPECT_EQ(edit("EdtNom")->text(), "JUNTOS");
}

TEST_F(TDBInterFaceTest, InsideATransactionRefusalsAndErrorsAreThrownNotShown)
{
    // The table uses this same connection, so from here the binding sees an open transaction and
    // throws instead of showing a prompt, leaving the caller to roll back first.
    adminConnection->begin();
    edit("EdtCod")->setText("5");
    try {
        dbi->save(true);
        // Without this line a save that throws nothing would let the test pass.
        ADD_FAILURE() << "a blank required field saved";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Campo Obrigatório não preenchido:\n\rNome");
    }
    edit("EdtNom")->setText("CINCO");
    // Two decimal commas make no number. EdtVlr has no buddy label in this test, so the message
    // quotes the text without naming a field.
    edit("EdtVlr")->setText("1,5,0");
    EXPECT_EQ(testsupport::recusa([&] { dbi->save(true); }),
              "Valor inválido: \"1,5,0\".\nCorrija-o e grave novamente.");
    edit("EdtVlr")->setText("2,5");
    edit("EdtNom")->setText("LONGO DEMAIS PARA A COLUNA");
    try {
        dbi->save(true);
        ADD_FAILURE() << "a text longer than its column saved";
    } catch (const db::DbError& e) {
        // 22001 is PostgreSQL's state for a text too long for its column: inside a transaction the
        // server's own error reaches the caller.
        EXPECT_EQ(e.sqlState(), "22001");
    }
    EXPECT_EQ(table->state(), db::DataSet::State::Browse);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The server error has aborted the transaction, so it must end before the connection can run
    // the queries below.
    adminConnection->rollback();

    // Outside one, the same refusal of a typed value is shown.
    edit("EdtNom")->setText("CINCO");
    edit("EdtVlr")->setText("1,5,0");
    EXPECT_FALSE(dbi->save(true));
    EXPECT_EQ(prompts.texts(), QStringList{"Valor inválido: \"1,5,0\".\nCorrija-o e grave novamente."});
    EXPECT_EQ(one(*adminConnection, "SELECT count(*) FROM TbProva WHERE Cod = 5"), "0");
}

// A date field takes a date typed as a masked field took it, in one go and unconfirmed by leaving the field: the
// digits with a four- or a two-digit year, or day and month of one digit; a date that does not exist is refused
// before anything is written.
TEST_F(TDBInterFaceTest, DatesTypedInOneGoAreSaved)
{
    sql("CREATE TABLE dbo.TbDatas (Cod integer PRIMARY KEY, Dat date)");
    auto* data = new QLineEdit(form.get());
    data->setObjectName("EdtDat");
    auto* datas = new db::TableDataSet(*adminConnection, "TbDatas", form.get());
    TDBInterFace ligacao(form.get());
    ligacao.setDataSet(datas);
    ligacao.setKeyStrings({"EdtCod"});
    ligacao.setWindowsStrings({"EdtCod", "EdtDat"});
    // Each text is paired with the date expected in the table. For example, "150310" splits into
    // day 15, month 03 and year 10, taken as 2010.
    const struct {
        const char* digitada;
        const char* gravada;
    } casos[] = {{"15032010", "2010-03-15"}, {"150310", "2010-03-15"}, {"5/3/10", "2010-03-05"}, {"05/03/2010", "2010-03-05"}};
    int codigo = 0;
    for (const auto& c : casos) {
        // A fresh key for each case makes every save an insert, so no result can be left over from
        // the case before.
        edit("EdtCod")->setText(QString::number(++codigo));
        data->setText(c.digitada);
        ASSERT_TRUE(ligacao.save(true)) << c.digitada;
        EXPECT_EQ(one(*adminConnection, QStringLiteral("SELECT Dat FROM TbDatas WHERE Cod = %1").arg(codigo)), c.gravada)
            << c.digitada;
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    edit("EdtCod")->setText("9");
    // The digits split cleanly into day 31, month 02 and year 2010, but February has no such day,
    // so the text is refused and no row 9 appears.
    data->setText("31022010");
    EXPECT_FALSE(ligacao.save(true));
    EXPECT_EQ(prompts.texts(), QStringList{"Valor inválido: \"31022010\".\nCorrija-o e grave novamente."});
    EXPECT_EQ(one(*adminConnection, "SELECT count(*) FROM TbDatas WHERE Cod = 9"), "0");
}
