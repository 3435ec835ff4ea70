"""The checker's parser must read a line exactly as the game does."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check  # noqa: E402


class ParseTest(unittest.TestCase):
    def test_lines_read_like_the_game(self):
        cases = [
            ('"SCORE" = "Score";', {"SCORE": "Score"}),
            ('"SCORE"="Score";', {"SCORE": "Score"}),
            ('  "SCORE" = "Score";   ', {"SCORE": "Score"}),
            ('"A" = "one\\ntwo";', {"A": "one\ntwo"}),
            ('"A" = "x = y";', {"A": "x = y"}),
            ('"A" = "say \\"hi";', {"A": 'say \\"hi'}),
            ('"A" = "see http://x";', {}),
            ('/* "A" = "b"; */', {}),
            ("no equals sign here", {}),
            ('KEY= "text";', {"KE": "text"}),
            ('"A" = "first";\n"A" = "second";', {"A": "first"}),
            ('"A" = "cr";\r', {"A": 'cr";\r'}),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(check.parse(line), expected)


if __name__ == "__main__":
    unittest.main()
