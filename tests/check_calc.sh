#!/usr/bin/env bash
# Runs the orvek-calc example on a few expressions and checks its answers
# against Python, its error messages and its exit status.
#   tests/check_calc.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
calc="$build/examples/orvek-calc"
pass=0
fail=0

ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }

# expect EXPR WANT [options...]: stdout must be WANT and the status 0.
expect() {
  local expr=$1 want=$2
  shift 2
  local got
  got=$("$calc" "$@" -- "$expr" 2>/dev/null)
  local st=$?
  if [ $st -eq 0 ] && [ "$got" = "$want" ]; then ok; else bad "'$expr' $*: got '${got:0:80}' (status $st), want '${want:0:80}'"; fi
}

# expect_error EXPR TEXT: status 1 and TEXT in the message on stderr.
expect_error() {
  local expr=$1 text=$2 err
  err=$("$calc" -- "$expr" 2>&1 >/dev/null)
  local st=$?
  if [ $st -eq 1 ] && [[ "$err" == *"$text"* ]]; then ok; else bad "'$expr': status $st, message '$err', want '$text'"; fi
}

py() { python3 -c "import sys, math, functools; sys.set_int_max_str_digits(0); print($1)"; }

[ -x "$calc" ] || { echo "no calculator at $calc"; echo "0 passed, 1 failed"; exit 1; }

expect '2+3*4' 14
expect '(2+3)*4' 20
expect ' 2 ^ 10 ' 1024
expect '-2^2' -4
expect '2^3^2' 512
expect '2^0' 1
expect '(-1)^1001' -1
expect '0x1F + 0b101 - 007' 29
expect '3!!' 720
expect '-3!' -6
expect '0!' 1
expect '10!' 3628800
expect '1000!' "$(py 'math.factorial(1000)')"
expect '2^4423-1' "$(py "format(2**4423-1, 'x')")" --base 16
expect '-255' -FF --base -16
expect '2^20+1' 100000000000000000001 --base 2
expect '123456789012345678901234567890 * 987654321098765432109876543210' \
  "$(py '123456789012345678901234567890 * 987654321098765432109876543210')"
expect '(2^521-1) - (2^521-2)' 1

# Division rounds toward minus infinity, as Python's // and %.
if "$calc" '7/2' >/dev/null 2>&1; then
  expect '7/2' 3
  expect '-7/2' -4
  expect '-7%3' 2
  expect '7%-3' -2
  expect '10^50 / 3^20' "$(py '10**50 // 3**20')"
  expect_error '1/0' 'division by zero'
  expect_error '5%(2-2)' 'division by zero'
else
  expect_error '7/2' 'division is not available'
fi

# Lines from standard input; blank lines are skipped.
got=$(printf '1+1\n\n  \n2*3\n' | "$calc")
[ "$got" = $'2\n6' ] && ok || bad "stdin lines: got '$got'"
# One bad line fails the run but not the other lines.
got=$(printf '1+\n4\n' | "$calc" 2>/dev/null)
st=$?
[ $st -eq 1 ] && [ "$got" = 4 ] && ok || bad "stdin with an error: '$got' status $st"

expect_error '2+' 'unexpected end of expression'
expect_error '(1' "expected ')'"
expect_error '1)' "unmatched ')'"
expect_error '2^-1' 'negative exponent'
expect_error '(-1)!' 'factorial of a negative number'
expect_error '12abc' 'malformed decimal number'
expect_error '0x' 'expected hexadecimal digits'
expect_error '0b102' 'malformed binary number'
expect_error '2 $ 3' "unexpected character '\$' at position 3"
expect_error '' 'unexpected end of expression'
expect_error '7^(2^40)' 'result too large'
expect_error 'abc' "unknown name 'abc' at position 1"
expect_error '2*gcdx(4, 6)' "unknown name 'gcdx' at position 3"
expect_error 'tdiv(7)' "expected ','"
expect_error 'tdiv(7, 0)' 'division by zero at position 9'
expect 'cmp(-3, 2) + fmod(-7, 3) + cdiv(7, 2)' 5

# Size estimates refuse powers and factorials before computing them; the
# limit can be raised or lifted.
expect_error '10^(10^9)' 'result too large: about 1e+09 decimal digits'
expect_error '10^(10^9)' '--max-digits'
expect_error '2^(2^30)' 'result too large'
expect_error '20000000!' 'result too large: about 1.4e+08 decimal digits'
expect '10^100 / 10^99' 10 --max-digits 100
expect '5000! / 4999!' 5000 --max-digits 20000
err=$("$calc" --max-digits 100 '10^200' 2>&1 >/dev/null)
[[ "$err" == *"above the limit of 100"* ]] && ok || bad "--max-digits 100: '$err'"
got=$("$calc" --max-digits 0 '2^(2^24)' | wc -c)
[ "$got" -eq 5050447 ] && ok || bad "--max-digits 0: $got characters"

# Deep nesting is refused with its position instead of overflowing the
# stack; the expressions go through standard input (too long for argv).
deep() {
  local text=$1 what=$2 err
  err=$(python3 -c "print($text)" | "$calc" 2>&1 >/dev/null)
  local st=$?
  if [ $st -eq 1 ] && [[ "$err" == *"expression nested too deeply at position"* ]]; then ok; else bad "$what: status $st, '${err:0:120}'"; fi
}
deep "'(' * 50000 + '1' + ')' * 50000" "50000 parentheses"
deep "'-' * 50000 + '1'" "50000 minus signs"
deep "'2^' * 100000 + '2'" "100000 powers"
deep "'cmp(' * 20000 + '1' + ',1)' * 20000" "20000 nested calls"
expect "$(python3 -c "print('(' * 500 + '-' * 400 + '7' + ')' * 500)")" 7

# check EXPR PYTHON: EXPR against the value of the Python expression.
check() { expect "$1" "$(py "$2")"; }

# Number theory against Python's int, math and pow.
check 'gcd(2^200*3^50, 6^120)' 'math.gcd(2**200*3**50, 6**120)'
check 'gcd(-12, 0) + gcd(0, 0)' '12'
check 'lcm(2^100-1, -(2^60-1))' 'math.lcm(2**100-1, 2**60-1)'
check 'lcm(0, 5)' '0'
check 'invert(10^40+1, 2^127-1)' 'pow(10**40+1, -1, 2**127-1)'
check 'invert(-3, 7)' 'pow(-3, -1, 7)'
check 'invert(5, -7)' '3'
check 'powm(3, 10^30, 2^521-1)' 'pow(3, 10**30, 2**521-1)'
check 'powm(-2, 3, 10)' 'pow(-2, 3, 10)'
check 'powm(10^20+3, -5, 2^89-1)' 'pow(10**20+3, -5, 2**89-1)'
check 'powm(3, -2, -7)' '4'
check 'powm(7, 0, 1)' '0'
check 'sqrt(10^101)' 'math.isqrt(10**101)'
check 'sqrt(2^128-1)' 'math.isqrt(2**128-1)'
check 'sqrt(0)' '0'
check 'root(10^60-1, 3)' '10**20-1'
check 'root(-(10^60), 3)' '-10**20'
check 'root(-28, 3)' '-3'
check 'root(2^200, 200) + root(5, 1) + root(7, 2^64-1)' '2 + 5 + 1'
check 'nextprime(2^89-2)' '2**89-1'
check 'nextprime(2^64)' '2**64+13'
check 'nextprime(13) + nextprime(-5)' '17 + 2'
check 'binomial(100, 50)' 'math.comb(100, 50)'
check 'binomial(-(10^30), 3)' '-math.comb(10**30 + 2, 3)'
check 'binomial(-5, 3) + binomial(5, 7) + binomial(-1, 10^6)' '-35 + 0 + 1'
check 'fib(1000)' 'functools.reduce(lambda p, _: (p[1], p[0] + p[1]), range(1000), (0, 1))[0]'
check 'fib(0) + fib(1) + fib(2)' '0 + 1 + 1'
check 'gcd(lcm(4, 6), fib(12)) + 3!' '12 + 6'

# isprime: 2 prime, 1 probably prime, 0 composite, for |x|; 3215031751
# passes the strong base-2 round.
expect 'isprime(97)' 2
expect 'isprime(-7)' 2
expect 'isprime(2^127-1)' 1
for x in 0 1 561 3215031751 '2^127+1' '(2^61-1)*(2^89-1)'; do expect "isprime($x)" 0; done

# The Jacobi and Kronecker symbols over a grid of small a and b, against
# their definition through the prime factors of b, in one run each.
sym() {
  python3 - "$1" <<'PY'
import sys
def legendre(a, p):
    v = pow(a, (p - 1) // 2, p)
    return -1 if v == p - 1 else v
def kron(a, b):
    if b == 0:
        return 1 if abs(a) == 1 else 0
    r = -1 if (b < 0 and a < 0) else 1
    b = abs(b)
    p = 2
    while b > 1:
        while b % p == 0:
            b //= p
            r *= (0 if a % 2 == 0 else 1 if a % 8 in (1, 7) else -1) if p == 2 else legendre(a % p, p)
        p += 1
    return r
grid = [(a, b) for a in range(-9, 10) for b in range(-9, 10) if sys.argv[1] == 'kronecker' or (b > 0 and b % 2)]
print(' '.join('%s(%d,%d)' % (sys.argv[1], a, b) for a, b in grid))
print('\n'.join(str(kron(a, b)) for a, b in grid))
PY
}
for f in jacobi kronecker; do
  out=$(sym $f)
  read -r -a exprs <<<"$(head -1 <<<"$out")"
  got=$("$calc" -- "${exprs[@]}" 2>&1)
  [ ${#exprs[@]} -gt 90 ] && [ "$got" = "$(tail -n +2 <<<"$out")" ] && ok || bad "$f grid of ${#exprs[@]} differs from the definition"
done
expect 'jacobi(1001, 9907)' -1
check 'jacobi(5^77+2, 2^127-1)' '(lambda p, a: -1 if pow(a, (p-1)//2, p) == p-1 else 1)(2**127-1, 5**77+2)'

# Their errors, at the argument that causes them.
expect_error 'invert(6, 9)' 'no inverse of 6 modulo 9 at position 8'
expect_error 'invert(3, 0)' 'division by zero at position 11'
expect_error 'invert(2^200, 2^300+2)' 'no inverse of a number of about 61 digits modulo'
expect_error 'powm(2, -1, 4)' 'no inverse of 2 modulo 4 at position 6'
expect_error 'powm(2, 3, 0)' 'division by zero at position 12'
expect_error 'jacobi(2, 4)' 'jacobi(a, b) needs an odd positive b at position 11'
expect_error 'jacobi(2, -3)' 'needs an odd positive b'
expect_error 'sqrt(-1)' 'square root of a negative number at position 6'
expect_error 'root(-8, 2)' 'even root of a negative number at position 6'
expect_error 'root(8, 0)' 'argument out of range (1 to 18446744073709551615) at position 9'
expect_error 'root(8, 2^64)' 'argument out of range (1 to'
expect_error 'binomial(5, -1)' 'argument out of range (0 to 18446744073709551615) at position 13'
expect_error 'fib(-1)' 'argument out of range (0 to'
expect_error 'random(-1)' 'argument out of range (0 to'
expect_error 'fib(2^40)' 'result too large'
expect_error 'random(2^40)' 'result too large'
expect_error 'binomial(10^9, 10^8)' 'result too large: about 1.4e+08 decimal digits'
expect_error 'binomial(-(10^9), 10^8)' 'result too large'
expect_error 'fib(10^8)' 'above the limit'
# C(n, k) k = C(n-1, k-1) n at 3 million digits, under the default limit
# (an estimate of k log2 n bits would refuse it).
expect 'binomial(10^7, 5*10^6)*(5*10^6) - binomial(10^7-1, 5*10^6-1)*10^7' 0
check 'binomial(3000, 1400)' 'math.comb(3000, 1400)'
check 'binomial(10^400, 3)' 'math.comb(10**400, 3)'
check 'binomial(-(10^400), 2)' 'math.comb(10**400 + 1, 2)'
expect_error 'binomial(10^400, 10^9)' 'result too large'

# random(bits): the same seed gives the same numbers, one state serves the
# whole run (arguments and then lines), and the clock seeds it otherwise.
r1=$("$calc" --seed 42 'random(200)' 'random(200)')
r2=$("$calc" --seed=42 'random(200)' 'random(200)')
r3=$(printf 'random(200)\nrandom(200)\n' | "$calc" --seed 42)
r4=$("$calc" --seed 43 'random(200)' 'random(200)')
[ -n "$r1" ] && [ "$r1" = "$r2" ] && [ "$r1" = "$r3" ] && ok || bad "--seed 42 not reproducible: '$r1' '$r2' '$r3'"
[ "$(head -1 <<<"$r1")" != "$(tail -1 <<<"$r1")" ] && [ "$r1" != "$r4" ] && ok || bad "random repeats: '$r1' '$r4'"
[ "$("$calc" 'random(128)')" != "$("$calc" 'random(128)')" ] && ok || bad "unseeded runs gave the same number"
got=$("$calc" --seed 7 $(printf 'random(8)%.0s ' {1..400}) | python3 -c "
import sys; v = [int(l) for l in sys.stdin]
print(len(v) == 400 and min(v) >= 0 and max(v) <= 255 and max(v) > 240 and min(v) < 15 and len(set(v)) > 150)")
[ "$got" = True ] && ok || bad "random(8) out of range or far from uniform"
expect 'random(0)' 0 --seed 1
"$calc" --seed x 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--seed x accepted"
"$calc" --seed 18446744073709551616 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--seed 2^64 accepted"

# --format: results through onx_printf; the format wins over --base.
expect 255 0xff --format '%#Zx'
expect -42 '[       -42]' --format '[%10Zd]'
expect '2^70' "$(py "'%o' % 2**70")" --format '%Zo'
expect 255 '100% FF' --format '100%% %ZX' --base 2
expect '-(10^30)' "$(py "'%+040d' % -10**30")" --format '%+040Zd'
for f in '%Zd %Zd' '%d' '%Zq' '%*Zd' '%.*Zd' 'abc' '%' '%Z' '%lZd' '%Zd%s'; do
  err=$("$calc" --format "$f" 1 2>&1 >/dev/null)
  st=$?
  [ $st -eq 1 ] && [ "$err" = "orvek-calc: bad format '$f' (one %Z directive, e.g. %#Zx)" ] && ok || bad "--format '$f': status $st, '$err'"
done

"$calc" --base 99 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--base 99 accepted"
"$calc" --bogus 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--bogus accepted"
"$calc" --max-digits x 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--max-digits x accepted"
help=$("$calc" --help)
[[ "$help" == *"toward minus infinity"* && "$help" == *"sign of b"* ]] && ok || bad "--help does not say how / and % round"
[[ "$help" == *"2 if |x| is prime, 1 if probably prime, 0 if composite"* && "$help" == *"wins over --base"* ]] && ok || bad "--help does not explain isprime or --format"
err=$("$calc" --time '3^1000' 2>&1 >/dev/null)
[[ "$err" == time:* ]] && ok || bad "--time printed '$err'"

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
