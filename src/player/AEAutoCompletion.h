#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zova {

// Completion of the instruction being typed ("[id]time:target:command:args").
// SetInput analyses the text: which field is being typed (the time field,
// the target, the command word or the arguments), the text before it
// (Prefix), the field as typed (Fragment) and the proposals for it
// (Candidates). First, Next and Previous then walk the proposals and answer
// the whole line with the field replaced. Proposals are never filtered by
// what was typed: completion cycles through the whole list.
//
// Time field: "*", "+", "I", "I*", "I+", or those followed by the number
// typed. Target: every path of Targets (the console fills it with the
// variable tree's paths). Command: the 21 command words in the command
// token table's order.
class TAEAutoCompletion {
 public:
  // The command words in the order of the command token table.
  static const std::vector<std::string>& CommandWords();

  // Analyses `text` when it differs from the last text analysed (Index then
  // becomes -1 before the analysis sets it).
  void SetInput(std::string_view text);

  // Prefix + the first proposal (Index 0); Prefix + Fragment without any.
  std::string First();
  // The next proposal, the first after the last.
  std::string Next();
  // The previous proposal, the last one from the first (or from none).
  std::string Previous();

  const std::string& LastInput() const { return lastInput_; }
  const std::string& Prefix() const { return prefix_; }
  const std::string& Fragment() const { return fragment_; }
  bool Completable() const { return completable_; }
  const std::vector<std::string>& Candidates() const { return candidates_; }
  int Index() const { return index_; }

  std::vector<std::string>& Targets() { return targets_; }
  void SetTargets(std::vector<std::string> targets) { targets_ = std::move(targets); }

 private:
  void Analyse(std::string_view text);
  std::string Current() const;

  std::string lastInput_;
  std::string prefix_;
  std::string fragment_;
  bool completable_ = false;
  std::vector<std::string> candidates_;
  std::vector<std::string> targets_;
  int index_ = -1;
};

}  // namespace zova
