// Grammar of skin formulas: "sin(x)*gain + 0.5", "max(a, b) >= 1 and not muted".
//
// The parser builds a tree: literals are leaves, a bare identifier becomes
// PARAM over its IDENT, a call is its IDENT over the argument trees, an
// operator is the root over its operands and a unary minus becomes NEGATE.
// Parentheses make no node. Every binary operator is left-associative.
grammar Formula;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens {
    PARAM;
    NEGATE;
}

formula
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

// A prefix applies to one primary expression: "-2^2" is (-2)^2 and "--2"
// needs parentheses.
unaryExpression
    : NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    | primaryExpression
    ;

primaryExpression
    : LPAREN! logicalExpression RPAREN!
    | value
    ;

value
    : INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | STRING
    | parameter
    | functionCall
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

functionCall
    : IDENT LPAREN (logicalExpression (COMMA logicalExpression)*)? RPAREN -> ^(IDENT logicalExpression*)
    ;

// Lexer. Keywords are lower case and come before IDENT, so that a keyword
// wins over an identifier of the same length while a longer identifier
// ("order", "trueX") stays one identifier.

STRING
    : '\'' (EscapeSequence | ' '..'&' | '('..'[' | ']'..'\u00FF')* '\''
    ;

OR          : '||' | 'or' ;
AND         : '&&' | 'and' ;
EQUALS      : '==' | '=' ;
NOTEQUALS   : '!=' | '<>' ;
LTH         : '<' ;
LTEQ        : '<=' ;
GT          : '>' ;
GTEQ        : '>=' ;
PLUS        : '+' ;
MINUS       : '-' ;
MULT        : '*' ;
DIV         : '/' ;
MOD         : '%' ;
POW         : '^' ;
NOT         : '!' | 'not' ;

INTEGER
    : ('0'..'9')+
    ;

// No exponent and no sign: "1e5" is 1 followed by the identifier e5.
FLOAT
    : ('0'..'9')* '.' ('0'..'9')+
    ;

DATETIME
    : '#' (~'#')* '#'
    ;

BOOLEAN
    : 'true' | 'false'
    ;

IDENT
    : ('$' | '_' | 'A'..'Z' | 'a'..'z') ('$' | '.' | '_' | '0'..'9' | 'A'..'Z' | 'a'..'z')*
    ;

fragment EscapeSequence
    : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'A'..'F' | 'a'..'f'
    ;

WS
    : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = HIDDEN; }
    ;

LPAREN      : '(' ;
RPAREN      : ')' ;
COMMA       : ',' ;
