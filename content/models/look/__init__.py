"""The game's look, written as engine JSON templates: one module per kind of thing drawn."""
