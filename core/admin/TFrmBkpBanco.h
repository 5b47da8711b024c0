#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <memory>

class QFileSystemModel;
class TDmFerram;

namespace Ui {
class TFrmBkpBanco;
}

// Backup and restore of the branch database on its server, as the server's administrator. A backup is a pair
// of files: the database in the dump tool's archive format and the logins of the server. Each pair is written
// into a folder of its own inside the chosen folder, and the manifest beside it (sha256sum's form: each file's
// SHA-256 and its path) names the pair that is the backup; a new pair replaces the previous one in one step,
// the rename of its manifest, so the manifest always names a whole pair.
class TFrmBkpBanco : public QDialog {
    Q_OBJECT

public:
    enum class Operacao { Backup, Restauracao };

    // The pair's files, and the manifest in the chosen folder.
    static constexpr const char* kArquivoBanco = "BkpRadEzePrd.BAK";
    static constexpr const char* kArquivoLogins = "BkpLogins.sql";
    static constexpr const char* kManifesto = "BkpRadEzePrd.sha256";

    // A pair as the manifest of a folder names it: paths and their SHA-256 in hexadecimal.
    struct Copia {
        QString banco, logins;
        QByteArray somaBanco, somaLogins;
    };
    // The pair the manifest in `pasta` names; a path stays empty when the manifest (or the folder) names none.
    static Copia LeCopia(const QString& pasta);

    explicit TFrmBkpBanco(QWidget* parent = nullptr);
    ~TFrmBkpBanco() override;

    // The folder chosen in the folder list: the one the user chose, even when it has vanished from the disk (and
    // from the list) since.
    QString pasta() const;

    // Backs up into the folder, or restores from it; a folder that does not exist is refused. A backup is true
    // when both files were written and the database archive reads back; with mostraResultados the user is told
    // of it, naming the folder. A restore is true when it replaced the database; the program then ends. Throws
    // db::DbError with a message that says what failed and what to check.
    bool Executa(Operacao operacao, const QString& pasta, bool mostraResultados);

private:
    Operacao operacao() const;
    void atualizaOperacao();
    void BtnExecutarClick();
    bool fazBackup(TDmFerram& dm, const QString& pasta, bool mostraResultados);
    bool restaura(TDmFerram& dm, const QString& pasta);

    std::unique_ptr<Ui::TFrmBkpBanco> ui;
    QFileSystemModel* pastas_;
    QString pastaEscolhida_;
    bool removendoPastas_ = false;
};
