#ifndef LISTA_H
#define LISTA_H

// A singly linked list of characters with no header object: every lista is one
// node, and the object you declare is the first node of its chain.
//
// Ownership: the first node belongs to whoever declares it; every later node is
// allocated by dodaj and is owned, and freed, by its predecessor.
//
// Every operation walks the chain by recursion, one call per node, so a chain
// is meant to be short; chains of 10,000 nodes are tested.
class lista {
 public:
  // Makes an empty node: it holds the character 0, which marks "nothing".
  lista() = default;

  // Frees every node after this one, the last first.
  ~lista();

  // Two nodes must never own the same successor.
  lista(const lista&) = delete;
  lista& operator=(const lista&) = delete;

  // Puts l into the first empty node of the chain, appending a node if there
  // is none; throws std::bad_alloc if that fails, leaving the chain unchanged.
  void dodaj(char l);

  // Adds every character of the 0-terminated string l, in order.
  void dodaj(const char* l);

  // Returns 1 if l is held by this node or a later one, else 0.
  int sprawdz(char l) const;

  // Writes the chain's characters to std::cout, with no separator or line end;
  // an empty node writes "Lista jest pusta!\n" instead.
  void wyswietl() const;

 private:
  char litera{0};
  lista* nastepna{nullptr};
};

#endif  // LISTA_H
