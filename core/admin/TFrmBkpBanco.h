#pragma once

#include <QDialog>
#include <memory>

class QFileSystemModel;
class TDmFerram;

namespace Ui {
class TFrmBkpBanco;
}

// Backup and restore of the branch database on its server, as the server's administrator. A backup is two
// files in the chosen folder: the database in the dump tool's archive format and the logins of the server.
class TFrmBkpBanco : public QDialog {
    Q_OBJECT

public:
    enum class Operacao { Backup, Restauracao };

    // The backup's files in its folder.
    static constexpr const char* kArquivoBanco = "BkpRadEzePrd.BAK";
    static constexpr const char* kArquivoLogins = "BkpLogins.sql";

    explicit TFrmBkpBanco(QWidget* parent = nullptr);
    ~TFrmBkpBanco() override;

    // The folder chosen in the folder list.
    QString pasta() const;

    // Backs up into the folder, or restores from it. A backup is true when both files were written and the
    // database archive reads back; with mostraResultados the user is told either way. A restore is true when
    // it replaced the database; the program then ends. Throws db::DbError with the server's or the tool's
    // message.
    bool Executa(Operacao operacao, const QString& pasta, bool mostraResultados);

private:
    Operacao operacao() const;
    void atualizaOperacao();
    void BtnExecutarClick();
    bool fazBackup(TDmFerram& dm, const QString& pasta, bool mostraResultados);
    bool restaura(TDmFerram& dm, const QString& pasta);

    std::unique_ptr<Ui::TFrmBkpBanco> ui;
    QFileSystemModel* pastas_;
};
