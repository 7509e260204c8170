#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

#include "util/Comparator.h"

namespace tavu {

// The program's text catalogue: L::get(section, key) answers the text of the
// English key in the user's language. A key the catalogue lacks is answered
// with itself and recorded, so the catalogue grows by what the program asks.
class L {
 public:
  static inline const QString LOCALE = QStringLiteral("locale_");
  static inline const QString TXT = QStringLiteral(".txt");
  static inline const QString UNDEFINED = QStringLiteral("?");
  static inline const QString SVG_DESCRIPTION = QStringLiteral("SVG_DESCRIPTION");
  static inline const QString UI_DESCRIPTION = QStringLiteral("UI_DESCRIPTION");
  static inline const QString KEY = QStringLiteral("KEY");
  static inline const QString MESSAGE = QStringLiteral("MESSAGE");
  static inline const QString MENU = QStringLiteral("MENU");
  static inline const QString TITLE = QStringLiteral("TITLE");
  static inline const QString EDIT_FIELD = QStringLiteral("EDIT_FIELD");
  static inline const QString BUTTON = QStringLiteral("BUTTON");
  static inline const QString LABEL = QStringLiteral("LABEL");

  using Section = QHash<QString, QString>;

  // Compares texts ignoring case; a prefix orders before the longer text.
  class StringComparator : public Comparator<QString> {
   public:
    int compare(const QString& a, const QString& b) const override;
  };

  // Lists the catalogues of folder and makes "en_US" current.
  static void init(const QString& folder);
  // Makes the catalogue of id current when its file exists.
  static void setLocale(const QString& id);
  static QString get(const QString& section, const QString& key);
  static std::shared_ptr<L> getCurrentL();
  static QStringList getLanguagesList();
  // A new "en_US" catalogue read from path; it does not become current.
  static std::shared_ptr<L> getLocaleFromFile(const QString& path);

  // What init and setLocale set: the folder, its languages and the current
  // catalogue (none before the first use). Kept and put back by tests.
  struct State {
    QString folder;
    QStringList languages;
    std::shared_ptr<L> current;
  };
  static State getState();
  static void setState(State state);

  L(QString languageID, QString countryID);
  // Splits id at its first "_" into language and country.
  explicit L(const QString& id);

  QString getText(const QString& section, const QString& key);
  // A copy of the named section, which is created empty when missing.
  Section getSection(const QString& name);
  // Stores one entry line in section; a null section stores nothing.
  void addData(const QString& section, const QString& line);
  QString getPath() const;
  QString getLocaleID() const { return languageID_ + u'_' + countryID_; }
  QString getLanguageID() const { return languageID_; }
  bool isModified() const;

  void readFile(const QString& path);
  bool writeToFile(const QString& path) const;
  // Writes the catalogue back when a lookup added a key; the previous file
  // is kept with ".bak" appended.
  bool save();

 private:
  static QString pathInFolder(const QString& name);
  static QString trim(const QString& text);
  static bool isUndefined(const QString& value) { return value.isEmpty() || value == UNDEFINED; }
  static QString escapeLineFeeds(const QString& text);
  QByteArray serialize() const;

  static void makeCurrent(std::shared_ptr<L> catalogue);

  QString languageID_;
  QString countryID_;
  mutable QMutex mutex_;
  QHash<QString, Section> sections_;
  bool modified_ = false;
};

}  // namespace tavu
