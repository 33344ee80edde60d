#pragma once
// Registers the collection's components and the methods its buttons bind to.
void RegisterCollectionComponents();
