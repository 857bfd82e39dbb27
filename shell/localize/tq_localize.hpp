#pragma once
// Localized texts: components on text elements (a screen Text, a 3D
// TextMesh, or both on one object) that look their key up in the
// localization table and write the result, on their first frame, whenever
// they are enabled again and on every language change ("OnLocalize").
// A missing key, text element or table entry leaves the element unchanged.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

// The shared part of the single-key lookups.
class TqLocalizeText : public plat::Behaviour {
 public:
  // The table key; when empty, taken from the element's current text (the
  // Text's, else the TextMesh's) and kept for later refreshes.
  std::string key;
  bool mStarted = false;

  void start() override;
  void onEnable() override;
  // The message the localization table sends when the language changes.
  void OnLocalize();
  void Refresh();

 protected:
  // What to show for the looked-up text.
  virtual std::string compose(const std::string& text) const { return text; }
};

// Shows the text itself. Also sets the table's language to the one chosen
// at application start each time it is enabled.
class TqLocalizeOnAppStart : public TqLocalizeText {
 public:
  void onEnable() override;
};

// Shows the text placed into `formatString` as {0} (the text itself when
// the format is empty).
class TqLocalizeFormat : public TqLocalizeText {
 public:
  std::string formatString;

 protected:
  std::string compose(const std::string& text) const override;
};

// Uses the text as the format, with `argString` as {0} (the text itself
// when the argument is empty).
class TqLocalizeFormatInverse : public TqLocalizeText {
 public:
  std::string argString;

 protected:
  std::string compose(const std::string& text) const override;
};

// Shows the texts of several keys joined by `linkString` (between
// neighbours, not after the last). Nothing with no keys.
class TqLocalizeLink : public plat::Behaviour {
 public:
  std::vector<std::string> key;
  std::string linkString;
  bool mStarted = false;

  void start() override;
  void onEnable() override;
  void OnLocalize();
  void Refresh();
};
